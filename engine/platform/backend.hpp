#pragma once
// A backend runs the frames of a runtime: the SDL window or the headless one. Each is
// one file behind this short list of functions.
//
//   auto backend = CreateHeadlessBackend({});      // or CreateWindowBackend(options, error)
//   backend->Attach(runtime);
//   while (backend->PollEvents(runtime) && !runtime.quitRequested()) {
//     runtime.Frame(backend->NextFrameTime());
//     backend->Present(runtime);
//   }
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/platform_events.hpp"

namespace engine {

class Runtime;

// The largest window or image side a run takes: a recording made on a larger screen is
// played scaled down to fit, keeping its shape.
constexpr int kMaxScreenSide = 4096;
// The size scaled down (never up) so that neither side exceeds kMaxScreenSide.
void FitScreen(int& width, int& height);

struct BackendOptions {
  int width = 540;  // window (points) or off-screen image (pixels)
  int height = 960;
  bool fullscreen = false;
  std::string title = "scribball";
  // Headless: draw every frame instead of only when a picture is asked for.
  bool drawEveryFrame = false;
  // Headless: draw with the GL path on an off-screen GL context (SDL's offscreen video
  // driver, no display needed) instead of the software renderer, where one can be had.
  bool gpu = false;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Connects the backend to a runtime before its first frame: the screen size, the
  // drawing target and the UI; platform events go to the UI's raw pointer until
  // SetEventSink points them elsewhere.
  virtual void Attach(Runtime& runtime) = 0;
  // Pumps platform events (window, mouse, touch, keys) into the event sink and the
  // runtime's application signals. Returns false once the player closed the window.
  virtual bool PollEvents(Runtime& runtime) = 0;
  // The length of the next frame in seconds (headless: always 1/60).
  virtual float NextFrameTime() = 0;
  // Shows the frame the runtime just drew.
  virtual void Present(Runtime& runtime) = 0;
  // Writes the current frame as PNG; false with a reason on failure.
  virtual bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file,
                              std::string& error) = 0;
  virtual bool headless() const = 0;

  void SetEventSink(PlatformEventSink sink) { sink_ = std::move(sink); }
  const PlatformEventSink& eventSink() const { return sink_; }

 protected:
  void Emit(const PointerEvent& e) const {
    if (sink_.pointer) sink_.pointer(e);
  }
  void Emit(const KeyEvent& e) const {
    if (sink_.key) sink_.key(e);
  }
  void EmitWheel(float notches) const {
    if (sink_.wheel) sink_.wheel(notches);
  }
  void EmitText(const std::string& utf8) const {
    if (sink_.text) sink_.text(utf8);
  }
  void EmitDrop(const std::string& path) const {
    if (sink_.fileDropped) sink_.fileDropped(path);
  }
  PlatformEventSink sink_;
};

// No window and no display: an off-screen software renderer on an image.
std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options = {});
// The SDL window; null with a reason when no display can be opened.
std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error);

}  // namespace engine
