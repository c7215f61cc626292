// Material and physics material files: the input is both
// assets/resources/materials/Fuzz.json and assets/resources/physics/Fuzz.json; each loads
// or fails with one LoadError line naming its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/physics/physics_material2d.hpp"
#include "engine/render/material.hpp"
#include "fuzz/fuzz_assets.hpp"

namespace {

template <class T>
void LoadOne(engine::Resources& resources) {
  try {
    if (!resources.LoadChecked<T>("Fuzz")) std::abort();  // the file exists
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  std::string text(reinterpret_cast<const char*>(data), size);
  world.Write("resources/materials/Fuzz.json", text);
  world.Write("resources/physics/Fuzz.json", text);
  LoadOne<engine::Material>(world.runtime->resources());
  LoadOne<engine::PhysicsMaterial2D>(world.runtime->resources());
  return 0;
}
