/*
 * Opens two records of one class under different names, so each has a file of its own.
 */
#include "framework/persistence/file_demo.hpp"

#include "engine/core/log.hpp"
#include "framework/persistence/zo_file.hpp"

namespace framework {

void FileDemo::Start() {
  data = ZoFile::Open<DataDemo>("");
  data1 = ZoFile::Open<DataDemo>("anotherData");
  engine::Log::Info(std::to_string(data->gold));
  engine::Log::Info(std::to_string(data1->gold));
}

}  // namespace framework
