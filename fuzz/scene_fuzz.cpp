// Scene files: the input is assets/scenes/Fuzz.json. A scene that validates is also
// loaded and run for a frame, so its objects go through the hooks.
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
  world.runtime->Frame(1.0f / 60);
  return 0;
}
