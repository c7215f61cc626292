#pragma once
// One drawing of a frame into a render target: the tessellator, the design view's place
// on the target and the world-to-pixel map. Renderers and overlays (the UI) paint into it.
//
// Engine-internal: it speaks SDL types, so only engine sources include it.
#include <SDL.h>

#include "engine/render/affine.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/shapes.hpp"

namespace engine {

class Sprite;

struct RenderPass {
  RenderTarget& target;
  DrawList& list;
  int width = 0, height = 0;  // target pixels
  SDL_FRect view{};           // the design view on the target, top-left origin
  Affine2 worldToPixel;       // world units to target pixels (identity without a camera)
  bool hasCamera = false;
};

// Paints a built-in shape into the box of the given size centred on the local origin.
void PaintShape(DrawList& list, ShapeKind kind, const Affine2& localToPixel, Vector2 size,
                float cornerRadius, Color tint);
// Paints a sprite (shape or image) the same way; a null sprite paints a plain box.
void PaintSprite(RenderPass& pass, const Sprite* sprite, const Affine2& localToPixel, Vector2 size,
                 float cornerRadius, Color tint);

}  // namespace engine
