#pragma once
// A drawn frame read back as RGB pixels (rows top to bottom), for tests and tools.
#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at column x, row y (top-left origin); black outside the picture.
  Color At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Black();
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
  }
  // The pixel under a screen point (bottom-left origin, as Screen and the camera use).
  Color AtScreen(Vector2 screen) const {
    return At(static_cast<int>(screen.x), height - 1 - static_cast<int>(screen.y));
  }
};

}  // namespace engine
