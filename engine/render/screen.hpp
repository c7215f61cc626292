#pragma once
// The size of the screen (window or off-screen image) in pixels. Screen coordinates
// have their origin at the bottom-left corner, x to the right, y up.
namespace engine {

struct Screen {
  static int width();
  static int height();
  static void SetSize(int width, int height);
  // Design aspect of the game's view: portrait 9:16.
  static constexpr float kDesignAspect = 9.0f / 16.0f;
};

}  // namespace engine
