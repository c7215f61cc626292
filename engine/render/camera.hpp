#pragma once
// The orthographic camera. The view shows half-height `orthographicSize` world units
// above and below the camera's position at the 9:16 design aspect; a window of another
// shape letterboxes the view (bars outside the design rectangle), never distorts it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

struct Viewport {
  float x, y, width, height;  // pixels, bottom-left origin
};

class Camera : public Component {
 public:
  SCRIBBALL_TYPE(Camera)
  static void Describe(TypeBuilder<Camera>& t);

  float orthographicSize = 5;
  Color backgroundColor{0.961f, 0.945f, 0.910f, 1};  // paper

  // The main camera: the first enabled camera whose object is tagged "MainCamera", else
  // the first enabled camera; null when there is none.
  static Camera* main();

  // The part of the screen the design view occupies.
  Viewport viewport() const { return DesignViewport(); }
  // The same, without a camera: the largest 9:16 rectangle centred on the screen.
  static Viewport DesignViewport();
  float halfWidth() const { return orthographicSize * Screen_kDesignAspect(); }
  // Screen pixels (bottom-left origin) to world units and back; z passes through.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // World units per pixel at the current screen size.
  float pixelsPerUnit() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  static float Screen_kDesignAspect();
};

}  // namespace engine
