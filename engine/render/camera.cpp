/*
 * Keeps the screen size and the list of enabled cameras, and converts between screen pixels and
 * world units. Both conversions start from the design rectangle fitted into the current screen, so
 * a new size set through Screen takes effect at the next call without any camera being told.
 */
#include "engine/render/camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/render/screen.hpp"

namespace engine {

namespace {
int screenWidth = 540, screenHeight = 960;
std::vector<Camera*>& Cameras() {
  // Never destroyed: a runtime torn down at program exit may still take components out.
  static auto* cameras = new std::vector<Camera*>();
  return *cameras;
}
}  // namespace

int Screen::width() {
  return screenWidth;
}
int Screen::height() {
  return screenHeight;
}
void Screen::SetSize(int w, int h) {
  // At least one pixel, so the aspect division in DesignViewport never meets zero.
  screenWidth = std::max(1, w);
  screenHeight = std::max(1, h);
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

float Camera::Screen_kDesignAspect() {
  return Screen::kDesignAspect;
}

void Camera::OnEnable() {
  Cameras().push_back(this);
}
void Camera::OnDisable() {
  std::erase(Cameras(), this);
}

Camera* Camera::main() {
  Camera* first = nullptr;
  // The list is in the order of enabling, which decides between equals.
  for (Camera* c : Cameras()) {
    if (!c->IsActiveAndEnabled()) continue;
    if (c->CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

Viewport Camera::DesignViewport() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float vw = w, vh = h;
  // A 1000 x 1000 screen is too wide for 9:16: the view is 562.5 wide, with bars of 218.75 on each
  // side.
  if (w / h > Screen::kDesignAspect)
    vw = h * Screen::kDesignAspect;
  else
    vh = w / Screen::kDesignAspect;
  return {(w - vw) * 0.5f, (h - vh) * 0.5f, vw, vh};
}

float Camera::pixelsPerUnit() const {
  // A view 960 pixels high with size 5 gives 96.
  return viewport().height / (2 * orthographicSize);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Viewport v = viewport();
  float ppu = pixelsPerUnit();
  Vector3 c = transform()->position();
  return {c.x + (screen.x - (v.x + v.width * 0.5f)) / ppu,
          c.y + (screen.y - (v.y + v.height * 0.5f)) / ppu, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Viewport v = viewport();
  float ppu = pixelsPerUnit();
  Vector3 c = transform()->position();
  return {v.x + v.width * 0.5f + (world.x - c.x) * ppu,
          v.y + v.height * 0.5f + (world.y - c.y) * ppu, world.z};
}

}  // namespace engine
