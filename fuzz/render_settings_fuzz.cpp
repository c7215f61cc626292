// assets/settings/render.json (drawing layers, letterbox colour, feather): read into
// drawing layers, which keep their defaults on any fault and log it as one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/drawing_layers.hpp"
#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("settings/render.json", std::string(reinterpret_cast<const char*>(data), size));
  engine::DrawingLayers layers;
  layers.Load(world.runtime->resources());
  auto errors = engine::Log::Texts(engine::LogLevel::ERROR);
  if (errors.size() > 1) std::abort();
  for (const std::string& line : errors)
    if (line.find('\n') != std::string::npos || !line.starts_with("assets/settings/render.json"))
      std::abort();
  if (layers.layers().empty() || layers.layers().size() > engine::DrawingLayers::kMaxLayers)
    std::abort();
  for (auto& layer : layers.layers()) (void)layers.IndexOf(layer.name);
  return 0;
}
