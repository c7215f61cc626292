/*
 * Lays out the canvases' trees, finds what lies under the pointer, turns presses and releases into
 * button clicks, and paints images and labels. Layout flattens each tree into nodes in drawing
 * order; painting walks them forwards and Raycast backwards, so the element drawn last is hit
 * first. SampleInput feeds pointer events to Press, Move and Release, which share pressed_, a
 * reference to the button that took the press. Install wires the system to drawing and, when there
 * is an input system, to its pointer.
 */
#include "engine/ui/ui_system.hpp"
#include "engine/core/scene_object.hpp"

#include <cmath>
#include <functional>

#include "engine/input/input.hpp"
#include "engine/render/render_pass.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"

namespace engine {

namespace {

constexpr float kShadowDrop = 6;  // canvas units below the button
constexpr float kShadowAlpha = 0.2f;
constexpr float kPressedDrop = 4;  // canvas units the pressed button sinks

// Solves p = origin + ex * x + ey * y by Cramer's rule. An element scaled to zero has no inverse:
// the result is false and out is left untouched.
bool Inverse(const Affine2& m, Vector2 p, Vector2& out) {
  float det = Vector2::Cross(m.ex, m.ey);
  if (std::fabs(det) < 1e-12f) return false;
  Vector2 d = p - m.origin;
  out = {Vector2::Cross(d, m.ey) / det, Vector2::Cross(m.ex, d) / det};
  return true;
}

// Treats a disabled component as absent, so callers need only a null check.
template <class T>
T* Enabled(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// An enabled button counts even without an image or label that takes the pointer.
bool IsRaycastTarget(const SceneObject& o) {
  if (auto* i = Enabled<Image>(o); i && i->raycastTarget) return true;
  if (auto* t = Enabled<Text>(o); t && t->raycastTarget) return true;
  return Enabled<Button>(o) != nullptr;
}

// The nearest button on the object or above it, up to its canvas.
Button* OwningButton(const SceneObject& o, const Canvas* canvas) {
  for (const Transform* t = o.transform(); t; t = t->parent()) {
    if (auto* b = Enabled<Button>(*t->sceneObject())) return b;
    if (t->sceneObject() == canvas->sceneObject()) break;
  }
  return nullptr;
}

// Appends the object and then its subtree, parents before children, so children are drawn over
// their parent. At depth 0 the object is the canvas itself, which keeps the rectangle and mapping
// it was given; its own Transform is not applied.
void Visit(SceneObject& o, const Canvas* canvas, const Rect& parentRect,
           const Affine2& parentToScreen, int depth, std::vector<UiNode>& out) {
  Rect rect = parentRect;
  Affine2 toScreen = parentToScreen;
  if (depth > 0) {
    Vector2 pivot{0.5f, 0.5f};
    if (auto* rt = o.GetComponent<RectTransform>()) {
      rect = rt->RectIn(parentRect);
      pivot = rt->pivot;
    }
    const Transform* t = o.transform();
    Vector2 p{rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
    Vector2 ex = Rotate({t->localScale.x, 0}, t->localRotation),
            ey = Rotate({0, t->localScale.y}, t->localRotation);
    // The origin is chosen so that the pivot point p maps to itself. With scale 2 and p = (50, 50)
    // the origin is (-50, -50), and (60, 50) goes to (70, 50).
    Affine2 local{ex, ey, p - ex * p.x - ey * p.y};
    toScreen = local.Then(parentToScreen);
  }
  out.push_back({&o, canvas, rect, toScreen, depth});
  for (Transform* child : o.transform()->children()) {
    SceneObject& c = *child->sceneObject();
    // A nested canvas is left out because it is laid out as a root of its own from the list of
    // enabled canvases.
    if (c.IsDestroyed() || !c.activeSelf() || c.GetComponent<Canvas>()) continue;
    Visit(c, canvas, rect, toScreen, depth + 1, out);
  }
}

// Draws what is batched so far with the clip it was meant for, then clips to the design
// view or not.
void ClipToView(RenderPass& pass, bool clip) {
  if (!pass.target.open()) return;
  pass.list.Flush(pass.target);
  const SDL_Rect view{
      static_cast<int>(std::lround(pass.view.x)), static_cast<int>(std::lround(pass.view.y)),
      static_cast<int>(std::lround(pass.view.w)), static_cast<int>(std::lround(pass.view.h))};
  pass.target.Clip(clip ? &view : nullptr);
}

}  // namespace

// May be called repeatedly, as each canvas does on enabling: an installed system is returned at
// once, so the overlay and the pointer hooks are added only once. Without an input system at that
// time, no source is set and SampleInput reads the raw queue instead.
UiSystem& UiSystem::Install(Runtime& runtime) {
  if (auto* ui = runtime.GetSystem<UiSystem>()) return *ui;
  DrawingSystem& drawing = DrawingSystem::Install(runtime);
  UiSystem* ui = runtime.AddSystem(std::make_unique<UiSystem>());
  drawing.AddOverlay(ui, 100);
  if (runtime.GetSystem<InputSystem>()) {
    // The UI takes the pointer the input system sampled this frame (window events and
    // scripted frames alike), and claims the presses that land on it.
    ui->SetPointerSource([ui, last = Vector2{}, known = false]() mutable {
      std::vector<PointerEvent> events = ui->rawPointer().Take();
      const PointerState& p = Input::rawPointer();
      if (!p.present) return events;
      PointerEvent e;
      e.position = p.position;
      if (p.pressed)
        e.phase = PointerEvent::Phase::PRESSED;
      else if (p.released)
        e.phase = PointerEvent::Phase::RELEASED;
      else if (!known || !(p.position == last))
        e.phase = PointerEvent::Phase::MOVED;
      else
        return events;
      last = p.position;
      known = true;
      events.push_back(e);
      return events;
    });
    Input::SetPointerBlocker([ui](Vector2 screen) { return ui->BlocksPointer(screen); });
  }
  return *ui;
}

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

// Built afresh on each call, so it follows the current state of the scene. The nodes hold plain
// pointers to objects and canvases: use them before anything is destroyed, and do not store them.
std::vector<UiNode> UiSystem::Layout() const {
  std::vector<UiNode> nodes;
  for (Canvas* canvas : Canvas::InDrawingOrder()) {
    Rect root{0, 0, canvas->referenceResolution.x, canvas->referenceResolution.y};
    Visit(*canvas->sceneObject(), canvas, root, canvas->CanvasToScreen(), 0, nodes);
  }
  return nodes;
}

SceneObject* UiSystem::Raycast(Vector2 screen) const {
  std::vector<UiNode> nodes = Layout();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!IsRaycastTarget(*it->object)) continue;
    Vector2 local;
    // The point is taken back into the element's own space, so scaled and rotated elements are
    // tested against their plain rectangle.
    if (Inverse(it->toScreen, screen, local) && it->rect.Contains(local)) return it->object;
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(Vector2 screen) const {
  SceneObject* hit = Raycast(screen);
  if (!hit) return nullptr;
  for (Canvas* canvas : Canvas::InDrawingOrder()) {
    // Climbs from the hit object to learn which canvas it belongs to; OwningButton then lets a
    // label or icon inside a button stand for that button.
    for (const Transform* t = hit->transform(); t; t = t->parent())
      if (t->sceneObject() == canvas->sceneObject()) return OwningButton(*hit, canvas);
  }
  return nullptr;
}

void UiSystem::SampleInput(Runtime&) {
  // Drops a reference whose button has been destroyed since the press.
  if (pressed_.held() && !pressed_.alive()) pressed_.reset();
  std::vector<PointerEvent> events = source_ ? source_() : raw_.Take();
  for (const PointerEvent& e : events) {
    switch (e.phase) {
      case PointerEvent::Phase::PRESSED:
        Press(e.position);
        break;
      case PointerEvent::Phase::MOVED:
        Move(e.position);
        break;
      case PointerEvent::Phase::RELEASED:
        Release(e.position);
        break;
    }
  }
}

// A new press first lets go of any button still held. A button that is not interactable is not
// taken, so its release cannot click.
void UiSystem::Press(Vector2 screen) {
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_.reset();
  Button* b = ButtonAt(screen);
  if (b && b->IsInteractable()) {
    pressed_ = Ref<Button>(b);
    b->pressed_ = true;
  }
}

void UiSystem::Move(Vector2 screen) {
  // Only the flag follows the pointer; pressed_ keeps the button. Sliding off lifts it, and
  // sliding back shows it pressed again.
  if (Button* b = pressed_.get()) b->pressed_ = ButtonAt(screen) == b;
}

void UiSystem::Release(Vector2 screen) {
  Button* b = pressed_.get();
  // Cleared before Click runs, so the click's handlers find no button held whatever they do.
  pressed_.reset();
  if (!b) return;
  b->pressed_ = false;
  // Interactability is checked again, since it may have changed while the button was held.
  if (ButtonAt(screen) == b && b->IsInteractable()) b->Click();
}

// Lets go of the held button without a click, so a release after the unloading finds nothing to
// run.
void UiSystem::OnSceneUnloading(Runtime&, Scene&) {
  if (Button* b = pressed_.get()) b->pressed_ = false;
  pressed_.reset();
}

void UiSystem::PaintOverlay(RenderPass& pass) {
  if (!fonts_) fonts_ = std::make_unique<Fonts>();
  // Flips y from bottom-up screen to top-down pixels: with a height of 1920, y = 100 becomes 1820.
  // Adding to y below therefore moves things down.
  const Affine2 screenToPixel{{1, 0}, {0, -1}, {0, static_cast<float>(pass.height)}};
  bool clipped = true;  // the pass draws inside the design view
  for (const UiNode& node : Layout()) {
    const SceneObject& o = *node.object;
    // A canvas that may reach over the bars beside the view is drawn without the clip.
    if (node.canvas->drawsOutsideView == clipped) {
      clipped = !clipped;
      ClipToView(pass, clipped);
    }
    // owner may sit above this object, so a button's labels and icons sink and grey with it; own
    // is a button on this very object, and only that one changes the image colour and casts a
    // shadow.
    Button* owner = OwningButton(o, node.canvas);
    Button* own = Enabled<Button>(o);
    float canvasScale = node.canvas->scaleFactor();
    Affine2 toPixel = node.toScreen.Then(screenToPixel);
    if (owner && owner->pressed()) toPixel.origin.y += kPressedDrop * canvasScale;
    bool disabled = owner && !owner->interactable;

    if (auto* image = Enabled<Image>(o)) {
      Color color = image->color;
      if (own && !own->interactable)
        color = {Button::kDisabledColor.r, Button::kDisabledColor.g, Button::kDisabledColor.b,
                 Button::kDisabledColor.a * color.a};
      Affine2 local = Affine2::Translation(node.rect.center()).Then(toPixel);
      Vector2 size{node.rect.width, node.rect.height};
      // Painted before the image so that it lies beneath. Pressed and disabled buttons cast none,
      // and a sprite without a shape gets none.
      if (color.a > 0 && own && own->shadow && own->interactable && !own->pressed()) {
        Affine2 shadow = local;
        shadow.origin.y += kShadowDrop * canvasScale;
        const Sprite* s = image->sprite.get();
        if (!s || s->shape())
          PaintSprite(pass, s, shadow, size, image->cornerRadius,
                      {0, 0, 0, kShadowAlpha * color.a});
      }
      if (color.a > 0)
        PaintSprite(pass, image->sprite.get(), local, size, image->cornerRadius, color);
    }

    // The continues below skip only this node's label, as its image is already painted.
    if (auto* text = Enabled<Text>(o); text && !text->text.empty()) {
      Color color = text->color;
      if (disabled)
        color = {Button::kDisabledLabelColor.r, Button::kDisabledLabelColor.g,
                 Button::kDisabledLabelColor.b, color.a};
      if (color.a <= 0) continue;
      float scale = toPixel.Scale();
      // Glyphs are rasterised at their final size: font size 56 at scale 0.5 opens a 28-pixel
      // font.
      int pixelSize = static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale));
      if (pixelSize < 1) continue;
      TTF_Font* font = fonts_->Get(text->bold, pixelSize);
      if (!font) continue;
      // The anchors are numbered row by row, three to a row: LOWER_CENTER is 7, giving column 1
      // and row 2.
      int column = static_cast<int>(text->alignment) % 3;
      int row = static_cast<int>(text->alignment) / 3;
      int wrap = std::max(0, static_cast<int>(std::floor(node.rect.width * scale)));
      // Holds what the raster depends on: text, pixel size, weight, wrap width and column. The
      // separators keep neighbouring fields from running together. Anything new that changes the
      // raster must be added here, or the version would not change with it.
      std::string key = text->text + '\x1f' + std::to_string(pixelSize) + '\x1f' +
                        (text->bold ? "b" : "r") + '\x1f' + std::to_string(wrap) + '\x1f' +
                        std::to_string(column);
      uint64_t version = std::hash<std::string>{}(key);
      std::string content = text->text;
      // Tagged runs are drawn in their own colours, so the label's colour goes into the
      // texture and the quad is only faded by its alpha.
      bool rich = text->richText && content.find("<color=") != std::string::npos;
      // Plain labels leave their colour out, because it only tints the quad. Alpha is left out for
      // both kinds, so a fade does not change the version.
      if (rich)
        key += "\x1frich" + std::to_string(ToSdlColor(color).r) + "," +
               std::to_string(ToSdlColor(color).g) + "," + std::to_string(ToSdlColor(color).b);
      version = std::hash<std::string>{}(key);
      const TargetTexture* texture =
          pass.target.Texture(text->GetInstanceID(), version, [&]() -> SDL_Surface* {
            if (rich) return RenderRichText(font, content, color, wrap, column);
            const FontLibrary* ttf = Fonts::Library();  // a font came from it
            ttf->TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                               : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
            // Rendered in white, so tinting the quad gives exactly the label's colour.
            return ttf->TTF_RenderUTF8_Blended_Wrapped(
                font, content.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap));
          });
      if (!texture) continue;
      int tw = texture->width, th = texture->height;
      // Back from pixels to canvas units, so the label can be aligned inside the rectangle before
      // being mapped to pixels again.
      float w = static_cast<float>(tw) / scale, h = static_cast<float>(th) / scale;
      const Rect& r = node.rect;
      float x0 = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
      // y grows upwards in the rectangle, so the top row starts at its upper edge less the text's
      // height.
      float y0 = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
      // Top-left, top-right, bottom-right, bottom-left: the same order as the uv table.
      Vector2 corners[4] = {toPixel.Apply({x0, y0 + h}), toPixel.Apply({x0 + w, y0 + h}),
                            toPixel.Apply({x0 + w, y0}), toPixel.Apply({x0, y0})};
      // Unrotated text lands on whole pixels, so glyphs are not resampled.
      if (std::fabs(toPixel.ex.y) < 1e-4f && std::fabs(toPixel.ey.x) < 1e-4f) {
        Vector2 snap{std::round(corners[0].x) - corners[0].x,
                     std::round(corners[0].y) - corners[0].y};
        corners[0] = corners[0] + snap;
        // The other corners are rebuilt from the texture's size, which makes one texel cover
        // exactly one pixel.
        corners[1] = corners[0] + Vector2{static_cast<float>(tw), 0};
        corners[2] = corners[0] + Vector2{static_cast<float>(tw), static_cast<float>(th)};
        corners[3] = corners[0] + Vector2{0, static_cast<float>(th)};
      }
      const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      pass.list.TexturedQuad(texture, corners, uv,
                             rich ? ToSdlColor({1, 1, 1, color.a}) : ToSdlColor(color), false);
    }
  }
  // Leaves the pass clipped to the view, as it was on entry, when the last canvas drew outside it.
  if (!clipped) ClipToView(pass, true);
}

// Asks the current runtime's UI; without a runtime or a UI system nothing is blocked.
bool UiBlocksPointer(Vector2 screenPos) {
  Runtime* rt = Runtime::Current();
  UiSystem* ui = rt ? rt->GetSystem<UiSystem>() : nullptr;
  return ui && ui->BlocksPointer(screenPos);
}

}  // namespace engine
