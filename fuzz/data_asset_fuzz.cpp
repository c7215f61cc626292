// Data-asset files: the input is assets/resources/Fuzz.json, loaded by whatever class
// it names and through the class the fuzz types describe.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("resources/Fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  engine::Resources& resources = world.runtime->resources();
  try {
    if (!engine::DataAsset::LoadDescribed(resources, "Fuzz", nullptr)) std::abort();
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
  }
  resources.Clear();
  try {
    resources.LoadChecked<fuzzing::FuzzData>("Fuzz");
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
  }
  return 0;
}
