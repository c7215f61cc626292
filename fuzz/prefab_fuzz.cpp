// Prefab files: the input is assets/prefabs/Fuzz.json, loaded (which validates it) and,
// when valid, instantiated twice (once at a placement) and destroyed again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("prefabs/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  std::shared_ptr<engine::Prefab> prefab;
  try {
    prefab = world.runtime->resources().LoadChecked<engine::Prefab>("Fuzz");
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
    return 0;
  }
  if (!prefab) std::abort();  // the file exists: either it loads or it fails with a LoadError
  engine::Runtime& rt = *world.runtime;
  engine::SceneObject* a = rt.Instantiate(*prefab);
  engine::SceneObject* b = rt.Instantiate(*prefab, engine::Vector3{1, 2, 0}, 45.0f);
  if (!a || !b) std::abort();
  rt.Frame(1.0f / 60);
  rt.Destroy(a);
  rt.Destroy(b);
  rt.Frame(1.0f / 60);
  return 0;
}
