// assets/settings/physics.json (layer names and the layers that ignore each other): a
// fresh runtime reads it; it either starts or holds one error line naming the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/layers.hpp"
#include "engine/engine.hpp"
#include "fuzz/fuzz_assets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& world = fuzzing::World();
  world.Reset();
  world.Write("settings/physics.json", std::string(reinterpret_cast<const char*>(data), size));
  {
    engine::RuntimeOptions options;
    options.assetsDir = world.assets;
    options.dataDir = world.assets / "data";
    options.headless = true;
    auto runtime = engine::CreateRuntime(options);
    const std::string& error = runtime->settingsError();
    if (!error.empty() && (error.find('\n') != std::string::npos ||
                           !error.starts_with("assets/settings/physics.json: ")))
      std::abort();
    for (const std::string& line : engine::Log::Texts(engine::LogLevel::ERROR))
      if (line.find('\n') != std::string::npos) std::abort();
    runtime->Frame(1.0f / 60);
  }
  engine::Layers::ResetToDefaults();
  return 0;
}
