// Scene files: the input is assets/scenes/Fuzz.json. A scene that validates is also
// loaded and run for several frames, so its objects go through the hooks, the physics
// steps and the drawing.
#include <cstddef>
#include <cstdint>

#include "engine/core/scene_loader.hpp"
#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("scenes/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  try {
    engine::SceneLoader::BuildScene(world.runtime->resources(), "Fuzz");
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
    return 0;
  }
  if (!world.runtime->LoadSceneNow("Fuzz").empty()) std::abort();  // validated once, so it loads
  for (int i = 0; i < 5; ++i) world.runtime->Frame(1.0f / 60);
  return 0;
}
