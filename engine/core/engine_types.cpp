/*
 * Registers the engine's built-in component classes, from transforms and physics to rendering and
 * UI, so they can be found by type. A new described class needs its header included here and its
 * own line in the list.
 */
#include "engine/core/engine_types.hpp"

#include "engine/core/transform.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics/target_joint2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {

// Only concrete collider shapes are listed; the Collider2D base they are used through has no entry
// of its own.
void RegisterEngineTypes() {
  RegisterType<Transform>();
  RegisterType<Camera>();
  RegisterType<LineRenderer>();
  RegisterType<Rigidbody2D>();
  RegisterType<CircleCollider2D>();
  RegisterType<BoxCollider2D>();
  RegisterType<PolygonCollider2D>();
  RegisterType<EdgeCollider2D>();
  RegisterType<TargetJoint2D>();
  RegisterType<SpriteRenderer>();
  RegisterType<Canvas>();
  RegisterType<RectTransform>();
  RegisterType<Image>();
  RegisterType<Text>();
  RegisterType<Button>();
}

}  // namespace engine
