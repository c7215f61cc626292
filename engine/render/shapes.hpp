#pragma once
// The built-in vector shapes a sprite can name ("circle", "rounded_box", "key", ...).
// A shape is built in its own box, centred on the origin, y up, of a given size; it is a
// list of parts, each a filled outline or a band, tinted from the renderer's colour.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

enum class ShapeKind {
  CIRCLE,
  BALL,
  BOX,
  ROUNDED_BOX,
  CAPSULE,
  TRIANGLE,
  STAR,
  KEY,
  LOCK,
  CHECK,
  RING,
  ARROW_UP,
  ARROW_DOWN,
  ARROW_UP_DOWN,
  ARROW_LEFT,
  ARROW_RIGHT,
  DASHED_BOX,
  CUP,
  GLOW,
  MENU,
  RESTART,
  PLAY,
  SKIP,
  SOUND_ON,
  SOUND_OFF,
  CROSS,
  UNDO,
  LEVELS,
  PAUSE,
  GEAR,
  BULB,
  HAND
};

// "circle", "ball", "box", "rounded_box", "capsule", "triangle", "star", "key", "lock",
// "check", "ring", "arrow_up", "arrow_down", "arrow_updown", "arrow_left", "arrow_right",
// "dashed_box", "cup", "glow", "menu", "restart", "play", "skip", "sound_on", "sound_off",
// "cross", "undo", "levels", "pause", "gear", "bulb", "hand" (pointing up, the fingertip at
// (-0.12, 0.47) of its box).
std::optional<ShapeKind> FindShape(const std::string& name);
const char* ShapeName(ShapeKind kind);
std::vector<std::string> ShapeNames();

struct ShapePart {
  enum class Kind { FILL, STROKE, STROKE_CLOSED, RADIAL };
  Kind kind = Kind::FILL;
  std::vector<Vector2> points;  // RADIAL: points[0] centre, points[1] radii
  float width = 0;              // bands: width in the shape's units
  // The part's colour from the tint: toward white by lighten, toward black by darken,
  // alpha scaled.
  float lighten = 0, darken = 0, alpha = 1;

  Color Tinted(Color tint) const;
};

// pixelsPerUnit says how large one unit of the shape shows, so curves get enough points.
// cornerRadius: rounded boxes and dashed boxes (0: the shape's own choice).
std::vector<ShapePart> BuildShape(ShapeKind kind, Vector2 size, float cornerRadius,
                                  float pixelsPerUnit);

}  // namespace engine
