/*
 * Builds store paths from the running engine's data folder. Without an engine the folder is empty
 * and filePath gives the bare file name.
 */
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

}  // namespace framework
