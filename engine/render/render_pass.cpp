/*
 * Turns shapes and sprites given in local units into draw list calls in target pixels. A sprite
 * that is null or holds a shape goes through PaintShape, and an image becomes one textured quad
 * whose pixels are handed to the render target as a surface; cornerRadius plays no part for
 * images.
 */
#include "engine/render/render_pass.hpp"

#include <cstring>

#include "engine/render/sprite.hpp"

namespace engine {

void PaintShape(DrawList& list, ShapeKind kind, const Affine2& localToPixel, Vector2 size,
                float cornerRadius, Color tint) {
  float scale = localToPixel.Scale();
  // Written as a negation so that a NaN scale is turned away along with zero.
  if (!(scale > 0) || size.x <= 0 || size.y <= 0) return;
  std::vector<Vector2> mapped;
  for (const ShapePart& part : BuildShape(kind, size, cornerRadius, scale)) {
    SDL_Color color = ToSdlColor(part.Tinted(tint));
    if (color.a == 0) continue;
    if (part.kind == ShapePart::Kind::RADIAL) {
      Vector2 centre = part.points[0], radii = part.points[1];
      std::vector<Vector2> rim;
      // The larger radius in pixels sets the segment count, so the rim is divided for its size on
      // the target.
      int n = DrawList::SegmentsFor(std::max(radii.x, radii.y) * scale, 6.2831853f);
      for (int i = 0; i < n; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        rim.push_back(
            localToPixel.Apply(centre + Vector2{radii.x * std::cos(a), radii.y * std::sin(a)}));
      }
      // The rim keeps the centre's RGB and drops just the alpha, so the fade doesn't darken
      // towards black.
      list.FillGradientFan(localToPixel.Apply(centre), rim, color, {color.r, color.g, color.b, 0});
      continue;
    }
    mapped.clear();
    for (Vector2 p : part.points) mapped.push_back(localToPixel.Apply(p));
    if (part.kind == ShapePart::Kind::FILL)
      list.FillPolygon(mapped, color);
    else
      list.StrokePolyline(mapped, part.width * scale, color,
                          part.kind == ShapePart::Kind::STROKE_CLOSED);
  }
}

void PaintSprite(RenderPass& pass, const Sprite* sprite, const Affine2& localToPixel, Vector2 size,
                 float cornerRadius, Color tint) {
  if (!sprite) {
    PaintShape(pass.list, ShapeKind::BOX, localToPixel, size, cornerRadius, tint);
    return;
  }
  if (auto shape = sprite->shape()) {
    PaintShape(pass.list, *shape, localToPixel, size, cornerRadius, tint);
    return;
  }
  const TargetTexture* texture =
      pass.target.Texture(sprite->GetInstanceID(), 1, [sprite]() -> SDL_Surface* {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, sprite->width(), sprite->height(), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
        if (!s) return nullptr;
        SDL_LockSurface(s);
        // Copied row by row because the surface's pitch may be wider than the sprite's tightly
        // packed width * 4 bytes.
        for (int y = 0; y < sprite->height(); ++y)
          std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                      sprite->pixels().data() + static_cast<size_t>(y) * sprite->width() * 4,
                      static_cast<size_t>(sprite->width()) * 4);
        SDL_UnlockSurface(s);
        return s;
      });
  if (!texture) return;
  // Local y points up while image rows run down, so the top-left corner {-h.x, h.y} pairs with uv
  // {0, 0}. A size of {4, 2} gives h = {2, 1} and a first corner of {-2, 1}.
  Vector2 h = size * 0.5f;
  Vector2 corners[4] = {localToPixel.Apply({-h.x, h.y}), localToPixel.Apply({h.x, h.y}),
                        localToPixel.Apply({h.x, -h.y}), localToPixel.Apply({-h.x, -h.y})};
  const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  pass.list.TexturedQuad(texture, corners, uv, ToSdlColor(tint), true);
}

}  // namespace engine
