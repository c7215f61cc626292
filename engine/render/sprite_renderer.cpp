/*
 * Paints a sprite at its object's placement by turning the transform into a flat affine map and
 * handing it to PaintSprite with the size, corner radius and tint.
 */
#include "engine/render/sprite_renderer.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/render_pass.hpp"

namespace engine {

void SpriteRenderer::Describe(TypeBuilder<SpriteRenderer>& t) {
  DescribeRenderer(t);
  t.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("size", &SpriteRenderer::size)
      .Field("cornerRadius", &SpriteRenderer::cornerRadius);
}

Vector2 SpriteRenderer::drawnSize() const {
  // Both sides must be positive to count: a size of 3 by 0 falls back to the sprite's own.
  if (size.x > 0 && size.y > 0) return size;
  return sprite ? sprite->worldSize() : Vector2{1, 1};
}

void SpriteRenderer::Paint(RenderPass& pass) const {
  if (!sprite || color.a <= 0) return;
  const Transform* t = transform();
  Vector3 origin = t->TransformPoint({0, 0, 0});
  // The images of the unit points minus that of the origin are the local axes. Unrotated at (5, 2)
  // with scale 2, they are (2, 0) and (0, 2). Negating one mirrors the sprite about its centre.
  Affine2 local{t->TransformPoint({1, 0, 0}).xy() - origin.xy(),
                t->TransformPoint({0, 1, 0}).xy() - origin.xy(), origin.xy()};
  if (flipX) local.ex = -local.ex;
  if (flipY) local.ey = -local.ey;
  PaintSprite(pass, sprite.get(), local.Then(pass.worldToPixel), drawnSize(), cornerRadius, color);
}

Json SpriteRenderer::DescribeState() const {
  return Json{{"sortingLayerName", sortingLayerName},
              {"sprite", sprite ? Json(sprite->name) : Json()}};
}

}  // namespace engine
