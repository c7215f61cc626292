#pragma once
// A harness whose runtime draws through the headless backend, and pixel helpers.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/platform/headless_backend.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/picture.hpp"
#include "tests/support/harness.hpp"

namespace testing_support {

class DrawnHarness {
 public:
  // An empty data folder: a fresh one; a given one keeps what an earlier run stored.
  explicit DrawnHarness(const std::filesystem::path& assets = {}, int width = 540, int height = 960,
                        const std::filesystem::path& dataDir = {})
      : DrawnHarness(engine::BackendOptions{width, height}, assets, dataDir) {}
  // Any backend options (the GL path off screen: gpu).
  explicit DrawnHarness(const engine::BackendOptions& options,
                        const std::filesystem::path& assets = {},
                        const std::filesystem::path& dataDir = {})
      : harness(HarnessOptions{assets, dataDir}), backend(options) {
    backend.Attach(harness.runtime());
  }
  engine::Runtime& runtime() { return harness.runtime(); }
  engine::Picture Capture() { return backend.Capture(harness.runtime()); }
  // Steps a frame after delivering injected events, as the app's loop does.
  void Frame() {
    backend.PollEvents(harness.runtime());
    harness.Step();
  }
  engine::Camera* AddCamera() {
    engine::SceneObject* o = harness.Create("Main Camera");
    o->tag = "MainCamera";
    return o->AddComponent<engine::Camera>();
  }
  // Saves a picture when SCRIBBALL_SCREENSHOTS names a folder (for looking at them).
  void MaybeSave(const std::string& name) {
    const char* dir = std::getenv("SCRIBBALL_SCREENSHOTS");
    if (!dir || !*dir) return;
    std::string error;
    backend.SaveScreenshot(harness.runtime(), std::filesystem::path(dir) / (name + ".png"), error);
  }

  Harness harness;
  engine::HeadlessBackend backend;
};

inline float ColorDistance(engine::Color a, engine::Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}
inline bool Near(engine::Color a, engine::Color b, float tolerance = 0.06f) {
  return ColorDistance(a, b) <= tolerance;
}
inline engine::Color Hex(const char* text) {
  engine::Color c;
  engine::Color::FromHex(text, c);
  return c;
}
// The largest difference of any channel between two pictures, in 1/255.
inline int MostOff(const engine::Picture& a, const engine::Picture& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i)
    most = std::max(most, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
  return most;
}
// Pixels in a rectangle of the picture (top-left origin) for which the test holds.
inline int CountPixels(const engine::Picture& p, int x0, int y0, int x1, int y1,
                       const std::function<bool(engine::Color)>& test) {
  int n = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x)
      if (test(p.At(x, y))) ++n;
  return n;
}

}  // namespace testing_support
