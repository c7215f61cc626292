#pragma once
// The app's headless backend: no window and no sound, frames of a fixed 1/60 s, so a
// run is the same every time. It draws nothing; a screenshot is the camera's
// background at the screen size.
#include <cstdint>
#include <vector>

#include "engine/platform/backend.hpp"

namespace app {

class HeadlessBackend : public engine::Backend {
 public:
  HeadlessBackend(int width, int height);
  bool PollEvents(engine::Runtime& runtime) override;
  float NextFrameTime() override { return 1.0f / 60.0f; }
  void Present(engine::Runtime& runtime) override;
  bool SaveScreenshot(engine::Runtime& runtime, const std::filesystem::path& file,
                      std::string& error) override;
};

// Writes an 8-bit RGB image (rows top to bottom) as PNG; false with a reason on failure.
bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgb, std::string& error);

}  // namespace app
