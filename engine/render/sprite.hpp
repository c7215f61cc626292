#pragma once
// A sprite: what a sprite renderer or a UI image shows. By name it is either one of the
// built-in vector shapes (see shapes.hpp) or a PNG file in assets/resources/sprites/
// (<Name>.png), shown at 100 pixels per world unit.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

class Sprite : public Asset {
 public:
  static constexpr const char* kAssetKind = "sprite";
  static constexpr float kPixelsPerUnit = 100;

  // A built-in shape name gives that shape; otherwise the PNG file of that name. Null
  // when neither exists; a file that is not a readable PNG throws LoadError.
  static std::shared_ptr<Sprite> LoadAsset(Resources& resources, const std::string& name);
  // A sprite of a built-in shape (not cached).
  static std::shared_ptr<Sprite> FromShape(ShapeKind kind);
  // A sprite from RGBA pixels, rows top to bottom (generated images, tests).
  static std::shared_ptr<Sprite> FromPixels(int width, int height, std::vector<uint8_t> rgba);

  std::optional<ShapeKind> shape() const { return shape_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The size shown by a sprite renderer at scale 1: shapes one unit square, images their
  // pixel size at kPixelsPerUnit.
  Vector2 worldSize() const;

 private:
  std::optional<ShapeKind> shape_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
