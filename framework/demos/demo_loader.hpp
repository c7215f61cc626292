#pragma once
// A button target that loads a scene by name (single, at the next frame).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"

namespace framework {

class DemoLoader : public engine::Component {
  SCRIBBALL_TYPE(DemoLoader)

 public:
  static void Describe(engine::TypeBuilder<DemoLoader>& t) { t.Method("Load", &DemoLoader::Load); }
  void Load(std::string scene) { engine::Scenes::LoadScene(scene); }
};

}  // namespace framework
