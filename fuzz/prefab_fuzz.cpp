// Prefab files: the input is a chain of prefab files separated by lines "--": the first
// is assets/prefabs/Fuzz.json, the next Fuzz1.json, Fuzz2.json, ... (each may name the
// others). Fuzz is loaded (which validates the chain) and, when valid, instantiated twice
// (once at a placement) and destroyed again.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  std::string text(reinterpret_cast<const char*>(data), size);
  for (int part = 0; part < 4; ++part) {
    size_t cut = part < 3 ? text.find("\n--\n") : std::string::npos;
    std::string name = part ? "prefabs/Fuzz" + std::to_string(part) + ".json" : "prefabs/Fuzz.json";
    world.Write(name, text.substr(0, cut));
    text = cut == std::string::npos ? "" : text.substr(cut + 4);
  }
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
