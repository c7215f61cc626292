#pragma once
// A backend runs the frames of a runtime: the SDL window or the headless one. Each is
// one file behind this short list of functions.
#include <filesystem>
#include <string>

namespace engine {

class Runtime;

class Backend {
 public:
  virtual ~Backend() = default;
  // Pumps platform events (window, mouse, touch, keys) into the runtime's input and
  // application signals. Returns false once the player closed the window.
  virtual bool PollEvents(Runtime& runtime) = 0;
  // The length of the next frame in seconds (headless: always 1/60).
  virtual float NextFrameTime() = 0;
  // Shows the frame the runtime just drew.
  virtual void Present(Runtime& runtime) = 0;
  // Writes the current frame as PNG; false with a reason on failure.
  virtual bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace engine
