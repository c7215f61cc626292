#include "engine/core/engine_types.hpp"

#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {

void RegisterEngineTypes() {
  RegisterType<Transform>();
  RegisterType<Camera>();
  RegisterType<LineRenderer>();
  RegisterType<SpriteRenderer>();
  RegisterType<Canvas>();
  RegisterType<RectTransform>();
  RegisterType<Image>();
  RegisterType<Text>();
  RegisterType<Button>();
}

}  // namespace engine
