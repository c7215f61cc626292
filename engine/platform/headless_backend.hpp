#pragma once
// The headless backend: no window, no display, no sound. Frames are a fixed 1/60 s; a
// software renderer draws into an off-screen image when a picture is asked for (or every
// frame when the options say so). With the gpu option the GL path draws instead, into an
// off-screen framebuffer of a hidden GL context, as the window would (falling back to the
// software renderer where no context can be had). Platform events are injected and
// delivered in order by the next PollEvents, as a window would deliver them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/platform/backend.hpp"
#include "engine/render/picture.hpp"

namespace engine {

class RenderTarget;

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const BackendOptions& options = {});
  ~HeadlessBackend() override;

  void Attach(Runtime& runtime) override;
  bool PollEvents(Runtime& runtime) override;
  float NextFrameTime() override { return 1.0f / 60.0f; }
  void Present(Runtime& runtime) override;
  bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file,
                      std::string& error) override;
  bool headless() const override { return true; }
  // Whether the GL path draws (the gpu option and a context).
  bool gpu() const;

  void Inject(const PointerEvent& e) { pointerQueue_.push_back(e); }
  void Inject(const KeyEvent& e) { keyQueue_.push_back(e); }
  // A new image size, as a resized window would report.
  void Resize(int width, int height);
  // Draws the current state and reads it back.
  Picture Capture(Runtime& runtime);

 private:
  bool Draw(Runtime& runtime);
  void MakeImage();

  // The most pixels the off-screen image holds, supersampling included.
  static constexpr int64_t kMaxImagePixels = int64_t{kMaxScreenSide} * kMaxScreenSide;

  BackendOptions options_;
  int supersample_ = 1;
  struct Image;
  std::unique_ptr<Image> image_;
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  std::shared_ptr<RenderTarget> target_;
  std::vector<PointerEvent> pointerQueue_;
  std::vector<KeyEvent> keyQueue_;
};

}  // namespace engine
