/*
 * Turns an object's path or a world point into a place on the screen, and reads the text an object
 * shows. Both kinds of place end in Fraction, which flips the vertical axis; an empty optional
 * means there is no answer. The exported functions run the same lookups on the current runtime and
 * leave the result in Module, where null stands for the empty optional.
 */
#include "engine/platform/screen_lookup.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

// Screen pixels (origin bottom left) as fractions from the top left.
std::optional<Vector2> Fraction(Vector2 screen) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return std::nullopt;
  // On an 800 x 600 screen the pixel (200, 450) becomes (0.25, 0.25). Nothing is clamped, so a
  // point off the screen gives a value below 0 or above 1.
  return Vector2{screen.x / w, 1 - screen.y / h};
}

}  // namespace

std::optional<Vector2> WhereOnScreen(Runtime& runtime, Vector2 world) {
  Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  (void)runtime;
  const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
  return Fraction({s.x, s.y});
}

std::optional<Vector2> WhereOnScreen(Runtime& runtime, const std::string& path) {
  SceneObject* o = runtime.Find(path);
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  if (auto* rect = o->GetComponent<RectTransform>()) {
    auto* canvas = o->GetComponentInParent<Canvas>();
    // A UI element's rectangle means something only through its canvas, so without one there is no
    // answer rather than a guess through the camera.
    if (!canvas) return std::nullopt;
    return Fraction(canvas->CanvasToScreen().Apply(rect->rect().center()));
  }
  const Vector3 p = o->transform()->position();
  // Depth is dropped here: the overload projects the point at z = 0.
  return WhereOnScreen(runtime, Vector2{p.x, p.y});
}

std::optional<std::string> ShownTextOf(Runtime& runtime, const std::string& path) {
  SceneObject* o = runtime.Find(path);
  if (!o || !o->activeInHierarchy()) return std::nullopt;
  auto* text = o->GetComponent<Text>();
  if (!text) return std::nullopt;
  return text->text;
}

}  // namespace engine

#ifdef __EMSCRIPTEN__
namespace {
void Answer(const std::optional<engine::Vector2>& at) {
  if (at)
    EM_ASM({ Module.where = Array.of($0, $1); }, at->x, at->y);
  else
    EM_ASM({ Module.where = null; });
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void scribball_where(const char* path) {
  engine::Runtime* runtime = engine::Runtime::Current();
  Answer(runtime ? engine::WhereOnScreen(*runtime, std::string(path)) : std::nullopt);
}

extern "C" EMSCRIPTEN_KEEPALIVE void scribball_text_of(const char* path) {
  engine::Runtime* runtime = engine::Runtime::Current();
  auto text = runtime ? engine::ShownTextOf(*runtime, std::string(path)) : std::nullopt;
  if (text)
    EM_ASM({ Module.text = UTF8ToString($0); }, text->c_str());
  else
    EM_ASM({ Module.text = null; });
}

extern "C" EMSCRIPTEN_KEEPALIVE void scribball_where_in_world(float x, float y) {
  engine::Runtime* runtime = engine::Runtime::Current();
  Answer(runtime ? engine::WhereOnScreen(*runtime, engine::Vector2{x, y}) : std::nullopt);
}
#endif
