/*
 * Builds a JSON snapshot of a runtime and writes it to a file. DescribeRun gathers the run's state
 * and one entry per listed scene, and WriteDump serialises that with two-space indentation and a
 * final newline.
 */
#include "app/state_dump.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/platform/output_file.hpp"

namespace app {

engine::Json DescribeRun(engine::Runtime& runtime) {
  engine::Json out = engine::Json::object();
  out["frame"] = runtime.frameCount();
  out["activeScene"] = runtime.activeSceneName();
  engine::Json scenes = engine::Json::array();
  auto add = [&](const engine::Scene& scene) {
    engine::Json objects = engine::Json::array();
    for (engine::SceneObject* root : scene.GetRootObjects())
      if (!root->IsDestroyed()) objects.push_back(engine::DescribeTree(*root));
    // The persistent scene is left out when it has no live root; another scene in that state still
    // gets an entry with an empty array.
    if (objects.empty() && &scene == runtime.persistentScene()) return;
    engine::Json s = engine::Json::object();
    s["name"] = scene.name();
    s["objects"] = objects;
    scenes.push_back(s);
  };
  for (auto& scene : runtime.scenes()) add(*scene);
  add(*runtime.persistentScene());
  out["scenes"] = scenes;
  return out;
}

bool WriteDump(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error) {
  return engine::WriteOutputFile(file, DescribeRun(runtime).dump(2) + "\n", error);
}

}  // namespace app
