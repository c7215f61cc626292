#include "framework/persistence/zo_device.hpp"

#include "engine/core/runtime.hpp"

namespace framework {

std::string ZoDevice::path(const std::string&) {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? runtime->dataDir().string() : "";
}

std::string ZoDevice::filePath(const std::string& fileName) {
  return (std::filesystem::path(path(instance() ? instance()->fileDirectory : "")) / fileName)
      .string();
}

bool ZoDevice::IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

}  // namespace framework
