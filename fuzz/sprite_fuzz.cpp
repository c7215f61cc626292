// PNG sprites: the input is assets/resources/sprites/Fuzz.png. It loads as a picture of
// bounded size or fails with one LoadError line; the image library sees only files whose
// header declares a bounded picture.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/sprite.hpp"
#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("resources/sprites/Fuzz.png", std::string(reinterpret_cast<const char*>(data), size));
  try {
    auto sprite = world.runtime->resources().LoadChecked<engine::Sprite>("Fuzz");
    if (!sprite) std::abort();
    if (sprite->width() > 8192 || sprite->height() > 8192) std::abort();
    if (int64_t{sprite->width()} * sprite->height() > (int64_t{1} << 22)) std::abort();
  } catch (const engine::LoadError& e) {
    fuzzing::CheckError(e);
  }
  return 0;
}
