#pragma once
// How the file store is used: FileDemo opens two records of DataDemo on its first frame
// ("(DataDemo).zo" and "(DataDemo)anotherData.zo") and logs their gold, one line each.
// The scene "FileDemoScene" runs it.
#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "framework/persistence/zo_serializable.hpp"

namespace framework {

class DataDemo : public ZoSerializable {
  SCRIBBALL_TYPE(DataDemo)

 public:
  static void Describe(engine::TypeBuilder<DataDemo>& t) { t.Field("gold", &DataDemo::gold); }
  int32_t gold = 0;
};

class FileDemo : public engine::Component {
  SCRIBBALL_TYPE(FileDemo)

 public:
  // The records are opened at run time, not set in a scene.
  static void Describe(engine::TypeBuilder<FileDemo>&) {}

  std::shared_ptr<DataDemo> data;
  std::shared_ptr<DataDemo> data1;

  void Start() override;
};

}  // namespace framework
