#pragma once
// Shows a sprite (a built-in vector shape or a PNG image) at its object's placement,
// tinted by a colour, in a drawing layer.
#include <memory>

#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  SCRIBBALL_TYPE(SpriteRenderer)
  static void Describe(TypeBuilder<SpriteRenderer>& t);

  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;
  // The size in the object's own units; zero: the sprite's own size. Shapes are built at
  // this size, so rounded corners stay round on long walls.
  Vector2 size{0, 0};
  // Rounded and dashed boxes: the corner radius in the object's units (0: the shape's own).
  float cornerRadius = 0;

  Vector2 drawnSize() const;
  void Paint(RenderPass& pass) const override;
  Json DescribeState() const override;
};

}  // namespace engine
