/*
 * Turns a shape kind into a list of parts, sized to a box centred on the origin. BuildShape gives
 * a Builder to a switch, and the chosen case adds fills, bands or a radial part to it, with
 * details after the bodies they sit on. Most cases work in unit coordinates that the Builder
 * stretches to the box; rounded rectangles are made in real units so that their corners stay
 * circular. Segments decides how many points a curve gets from its size in pixels. Names and kinds
 * are matched through one table.
 */
#include "engine/render/shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

struct NamedShape {
  const char* name;
  ShapeKind kind;
};
// The count must equal the number of rows: a spare entry would hold a null name, which FindShape
// would compare. ShapeNames returns the names in this order.
constexpr std::array<NamedShape, 32> kShapes{{
    {"circle", ShapeKind::CIRCLE},
    {"ball", ShapeKind::BALL},
    {"box", ShapeKind::BOX},
    {"rounded_box", ShapeKind::ROUNDED_BOX},
    {"capsule", ShapeKind::CAPSULE},
    {"triangle", ShapeKind::TRIANGLE},
    {"star", ShapeKind::STAR},
    {"key", ShapeKind::KEY},
    {"lock", ShapeKind::LOCK},
    {"check", ShapeKind::CHECK},
    {"ring", ShapeKind::RING},
    {"arrow_up", ShapeKind::ARROW_UP},
    {"arrow_down", ShapeKind::ARROW_DOWN},
    {"arrow_updown", ShapeKind::ARROW_UP_DOWN},
    {"arrow_left", ShapeKind::ARROW_LEFT},
    {"arrow_right", ShapeKind::ARROW_RIGHT},
    {"dashed_box", ShapeKind::DASHED_BOX},
    {"cup", ShapeKind::CUP},
    {"glow", ShapeKind::GLOW},
    {"menu", ShapeKind::MENU},
    {"restart", ShapeKind::RESTART},
    {"play", ShapeKind::PLAY},
    {"skip", ShapeKind::SKIP},
    {"sound_on", ShapeKind::SOUND_ON},
    {"sound_off", ShapeKind::SOUND_OFF},
    {"cross", ShapeKind::CROSS},
    {"undo", ShapeKind::UNDO},
    {"levels", ShapeKind::LEVELS},
    {"pause", ShapeKind::PAUSE},
    {"gear", ShapeKind::GEAR},
    {"bulb", ShapeKind::BULB},
    {"hand", ShapeKind::HAND},
}};

int Segments(float radiusPixels, float angle) {
  // Keeps the division below away from zero for tiny or empty shapes.
  float r = std::max(radiusPixels, 0.5f);
  float step = 2.0f * std::acos(std::clamp(1.0f - 0.25f / r, -1.0f, 1.0f));
  // Written as a negation so that a NaN step is replaced too. For huge radii the step would shrink
  // to zero.
  if (!(step > 0.01f)) step = 0.01f;
  return std::clamp(static_cast<int>(std::ceil(std::fabs(angle) / step)), 2, 256);
}

// Builds parts in a unit design box ([-0.5, 0.5] on both axes), then stretches them to
// the shape's size; band widths scale with the smaller side.
class Builder {
 public:
  Builder(Vector2 size, float ppu) : size_(size), ppu_(ppu), unit_(std::min(size.x, size.y)) {}

  Vector2 Map(Vector2 p) const { return {p.x * size_.x, p.y * size_.y}; }

  // Takes unit points. The returned reference is for setting lighten, darken or alpha at once:
  // adding another part may move the vector's storage and leave it dangling.
  ShapePart& Fill(std::vector<Vector2> unitPoints) {
    for (auto& p : unitPoints) p = Map(p);
    parts.push_back({ShapePart::Kind::FILL, std::move(unitPoints)});
    return parts.back();
  }
  // The points stretch on each axis but the width follows the smaller side. In a 2x1 box, x = 0.5
  // lands at 1.0 while a width of 0.1 stays 0.1, so bands are equally thick in both directions.
  ShapePart& Stroke(std::vector<Vector2> unitPoints, float unitWidth, bool closed = false) {
    for (auto& p : unitPoints) p = Map(p);
    parts.push_back({closed ? ShapePart::Kind::STROKE_CLOSED : ShapePart::Kind::STROKE,
                     std::move(unitPoints), unitWidth * unit_});
    return parts.back();
  }
  // Points on an arc of an ellipse in unit coordinates.
  std::vector<Vector2> Arc(Vector2 centre, Vector2 radii, float from, float to) const {
    // The larger radius, in pixels, sets the count, so a stretched ellipse has enough points along
    // its long axis.
    float pixelRadius = std::max(radii.x * size_.x, radii.y * size_.y) * ppu_;
    int n = Segments(pixelRadius, to - from);
    std::vector<Vector2> out;
    // Both ends are included, giving n + 1 points. The arc may also run backwards, since Segments
    // uses the size of the angle only.
    for (int i = 0; i <= n; ++i) {
      float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
      out.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return out;
  }
  std::vector<Vector2> Ellipse(Vector2 centre, Vector2 radii) const {
    auto pts = Arc(centre, radii, 0, 2 * kPi);
    // The last point of a full turn repeats the first; the outline is closed by whoever uses it,
    // so the repeat goes.
    pts.pop_back();
    return pts;
  }
  // A rounded rectangle in real (not unit) coordinates.
  std::vector<Vector2> RoundedRect(Vector2 half, float radius) const {
    // A radius beyond half the smaller side would make the corner arcs overlap.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    std::vector<Vector2> out;
    if (radius <= 0)
      return {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    int n = Segments(radius * ppu_, kPi / 2);
    Vector2 centres[4] = {{half.x - radius, -half.y + radius},
                          {half.x - radius, half.y - radius},
                          {-half.x + radius, half.y - radius},
                          {-half.x + radius, -half.y + radius}};
    // Quarter arcs run counterclockwise from the bottom right corner, the first from -90 to 0
    // degrees. The straight sides come from joining the end of one arc to the start of the next.
    // When the radius is half a side, those two points coincide.
    for (int c = 0; c < 4; ++c) {
      float from = -kPi / 2 + static_cast<float>(c) * kPi / 2;
      for (int i = 0; i <= n; ++i) {
        float a = from + (kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back(centres[c] + Vector2{std::cos(a), std::sin(a)} * radius);
      }
    }
    return out;
  }
  // Takes points already in the shape's units, so they must not go through Map again.
  ShapePart& FillReal(std::vector<Vector2> points) {
    parts.push_back({ShapePart::Kind::FILL, std::move(points)});
    return parts.back();
  }
  ShapePart& StrokeReal(std::vector<Vector2> points, float width, bool closed) {
    parts.push_back({closed ? ShapePart::Kind::STROKE_CLOSED : ShapePart::Kind::STROKE,
                     std::move(points), width});
    return parts.back();
  }

  Vector2 size_;
  float ppu_;
  float unit_;
  std::vector<ShapePart> parts;
};

// Flipping a single axis also reverses the direction in which the outline runs.
std::vector<Vector2> Mirrored(std::vector<Vector2> pts, bool x, bool y) {
  for (auto& p : pts) p = {x ? -p.x : p.x, y ? -p.y : p.y};
  return pts;
}

// The tip of the up arrow at (0, 0.5) lands at (0.5, 0), which makes it the right arrow.
std::vector<Vector2> Rotated(std::vector<Vector2> pts) {  // a quarter turn clockwise
  for (auto& p : pts) p = {p.y, -p.x};
  return pts;
}

const std::vector<Vector2> kArrowUp{{0, 0.5f},      {0.42f, 0.04f},  {0.15f, 0.04f},
                                    {0.15f, -0.5f}, {-0.15f, -0.5f}, {-0.15f, 0.04f},
                                    {-0.42f, 0.04f}};

// Dashes along a closed outline: dash and gap lengths in real units.
void Dashes(Builder& b, const std::vector<Vector2>& outline, float dash, float gap, float width) {
  // The pattern starts with a dash at outline[0], so the outline must not be empty. Dash and gap
  // must not both be zero, or the inner loop would never advance. What is left of a dash or gap
  // carries over to the next side: with a dash of 0.11, a side of 0.1 leaves 0.01 to draw after
  // the corner.
  std::vector<Vector2> current;
  bool inDash = true;
  float left = dash;
  size_t n = outline.size();
  current.push_back(outline[0]);
  for (size_t i = 0; i < n; ++i) {
    Vector2 a = outline[i], c = outline[(i + 1) % n];
    float len = Vector2::Distance(a, c);
    float at = 0;
    // Cuts the side wherever a dash or gap ends within it. A side of no length never gets in here,
    // so the division by len is not reached with zero.
    while (len - at > left) {
      at += left;
      Vector2 p = Vector2::Lerp(a, c, at / len);
      if (inDash) {
        current.push_back(p);
        b.StrokeReal(current, width, false);
        current.clear();
        left = gap;
      } else {
        current = {p};
        left = dash;
      }
      inDash = !inDash;
    }
    left -= len - at;
    // A dash that goes on past a corner takes the corner point along and bends round it.
    if (inDash) current.push_back(c);
  }
  // The outline rarely holds a whole number of dashes, so the last may be cut short where the
  // first began.
  if (inDash && current.size() > 1) b.StrokeReal(current, width, false);
}

}  // namespace

// Lightens first, then darkens the result. The white and black targets carry the tint's own alpha,
// so only the final multiplication changes it: a part with alpha 0.16 under a tint of 0.5 ends at
// 0.08.
Color ShapePart::Tinted(Color tint) const {
  Color c = tint;
  if (lighten > 0) c = Color::Lerp(c, {1, 1, 1, c.a}, lighten);
  if (darken > 0) c = Color::Lerp(c, {0, 0, 0, c.a}, darken);
  c.a *= alpha;
  return c;
}

// An exact, case-sensitive match. Sprite::LoadAsset takes an empty result as the sign to look for
// a picture file.
std::optional<ShapeKind> FindShape(const std::string& name) {
  for (auto& s : kShapes)
    if (name == s.name) return s.kind;
  return std::nullopt;
}

const char* ShapeName(ShapeKind kind) {
  for (auto& s : kShapes)
    if (s.kind == kind) return s.name;
  return "";
}

std::vector<std::string> ShapeNames() {
  std::vector<std::string> out;
  for (auto& s : kShapes) out.emplace_back(s.name);
  return out;
}

// Fill, Stroke, Arc and Ellipse take unit coordinates, while RoundedRect, FillReal and StrokeReal
// take real ones; mixing the two scales a part twice or not at all. The switch has no default, so
// a kind without a case gives an empty list.
std::vector<ShapePart> BuildShape(ShapeKind kind, Vector2 size, float cornerRadius,
                                  float pixelsPerUnit) {
  Builder b(size, pixelsPerUnit);
  Vector2 half = size * 0.5f;
  float unit = std::min(size.x, size.y);
  switch (kind) {
    case ShapeKind::CIRCLE:
      b.Fill(b.Ellipse({0, 0}, {0.5f, 0.5f}));
      break;
    case ShapeKind::BALL:
      b.Fill(b.Ellipse({0, 0}, {0.5f, 0.5f}));
      b.Fill(b.Ellipse({-0.17f, 0.19f}, {0.13f, 0.13f})).lighten = 0.55f;
      break;
    case ShapeKind::BOX:
      b.FillReal(b.RoundedRect(half, 0));
      break;
    case ShapeKind::ROUNDED_BOX:
      // Without a given radius a 2x1 box gets corners of 0.25. RoundedRect limits one that is too
      // large.
      b.FillReal(b.RoundedRect(half, cornerRadius > 0 ? cornerRadius : unit * 0.25f));
      break;
    case ShapeKind::CAPSULE:
      // Half the smaller side is the largest radius that fits, so the short ends become half
      // circles.
      b.FillReal(b.RoundedRect(half, unit * 0.5f));
      break;
    case ShapeKind::TRIANGLE:
      b.Fill({{0, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}});
      break;
    case ShapeKind::STAR: {
      // Ten points, 36 degrees apart, alternate between the tips and the notches, starting at the
      // top. The tips reach from 0.5 down to only -0.40, so the shift of 0.03 brings the star
      // nearer the middle of its box.
      std::vector<Vector2> pts;
      for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        float r = i % 2 == 0 ? 0.5f : 0.24f;
        pts.push_back({r * std::cos(a), r * std::sin(a) - 0.03f});
      }
      b.Fill(pts);
      break;
    }
    case ShapeKind::KEY:
      b.Stroke(b.Ellipse({-0.24f, 0}, {0.15f, 0.15f}), 0.11f, true);
      b.Stroke({{-0.09f, 0}, {0.42f, 0}}, 0.11f);
      b.Stroke({{0.27f, 0}, {0.27f, -0.16f}}, 0.1f);
      b.Stroke({{0.4f, 0}, {0.4f, -0.13f}}, 0.1f);
      break;
    case ShapeKind::LOCK: {
      auto shackle = b.Arc({0, 0.12f}, {0.2f, 0.2f}, 0, kPi);
      // The arc runs from right to left over the top, so the right leg goes in front and the left
      // one at the end to keep the path in order.
      shackle.insert(shackle.begin(), {0.2f, 0.02f});
      shackle.push_back({-0.2f, 0.02f});
      b.Stroke(shackle, 0.1f);
      std::vector<Vector2> body = b.RoundedRect({0.36f * size.x, 0.27f * size.y}, unit * 0.08f);
      // The body is in real units, so its offset is scaled by hand. Its top edge ends at 0.09,
      // above the shackle's feet at 0.02, and hides them.
      for (auto& p : body) p.y -= 0.18f * size.y;
      b.FillReal(body);
      b.Fill(b.Ellipse({0, -0.14f}, {0.065f, 0.065f})).darken = 0.55f;
      b.Stroke({{0, -0.16f}, {0, -0.29f}}, 0.06f).darken = 0.55f;
      break;
    }
    case ShapeKind::CHECK:
      b.Stroke({{-0.33f, 0.02f}, {-0.1f, -0.24f}, {0.36f, 0.28f}}, 0.15f);
      break;
    case ShapeKind::UNDO: {
      // A hook: along the top to the left, where the arrowhead points back, and round
      // the right-hand bend to the bottom.
      auto bend = b.Arc({0.1f, -0.06f}, {0.2f, 0.2f}, -kPi * 0.5f, kPi * 0.5f);
      // The bend runs from (0.1, -0.26) round to (0.1, 0.14). The points joined to it have the
      // same heights, so both straight runs are level and meet the curve without a kink.
      std::vector<Vector2> path{{-0.12f, -0.26f}};
      path.insert(path.end(), bend.begin(), bend.end());
      path.push_back({-0.2f, 0.14f});
      b.Stroke(path, 0.11f);
      b.Fill({{-0.42f, 0.14f}, {-0.18f, 0.33f}, {-0.18f, -0.05f}});
      break;
    }
    case ShapeKind::LEVELS: {
      // A grid of tiles, as the level select shows them.
      const float cell = unit * 0.22f, step = unit * 0.3f;
      // Cell and step both come from the smaller side, so the tiles stay square in any box. The
      // gap between them is 0.08 of that side, and the whole grid spans 0.82 of it.
      for (float y : {-1.0f, 0.0f, 1.0f})
        for (float x : {-1.0f, 0.0f, 1.0f}) {
          auto tile = b.RoundedRect({cell * 0.5f, cell * 0.5f}, cell * 0.22f);
          for (auto& p : tile) p = p + Vector2{x * step, y * step};
          b.FillReal(std::move(tile));
        }
      break;
    }
    case ShapeKind::PAUSE:
      for (float x : {-0.15f, 0.15f}) {
        auto bar = b.RoundedRect({unit * 0.07f, unit * 0.3f}, unit * 0.05f);
        // Only the offset stretches with the box; the bar itself keeps its proportions.
        for (auto& p : bar) p = p + b.Map({x, 0});
        b.FillReal(std::move(bar));
      }
      break;
    case ShapeKind::GEAR: {
      // A ring with eight teeth round it.
      b.Stroke(b.Ellipse({0, 0}, {0.24f, 0.24f}), 0.13f, true);
      for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4;
        // Out points along the tooth and side across it. Each tooth narrows from 0.16 to 0.12, and
        // its foot at 0.26 lies inside the ring's band, which reaches 0.305, so no gap shows.
        Vector2 out{std::cos(a), std::sin(a)}, side{-out.y, out.x};
        b.Fill({out * 0.26f - side * 0.08f, out * 0.44f - side * 0.06f, out * 0.44f + side * 0.06f,
                out * 0.26f + side * 0.08f});
      }
      break;
    }
    case ShapeKind::BULB:
      // A light bulb: the glass, its neck and the screw base in two rings.
      b.Fill(b.Ellipse({0, 0.12f}, {0.27f, 0.27f}));
      // The neck starts at -0.06, inside the glass that ends at -0.15, so the two overlap.
      b.Fill({{-0.15f, -0.06f}, {0.15f, -0.06f}, {0.11f, -0.22f}, {-0.11f, -0.22f}});
      b.Stroke({{-0.11f, -0.29f}, {0.11f, -0.29f}}, 0.07f);
      b.Stroke({{-0.07f, -0.39f}, {0.07f, -0.39f}}, 0.07f);
      b.Fill(b.Ellipse({-0.09f, 0.2f}, {0.06f, 0.08f})).lighten = 0.6f;
      break;
    case ShapeKind::HAND: {
      // A hand pointing up: the index finger, the fist with the other fingers folded,
      // the thumb along its side; a dark rim so it reads on paper and on walls.
      std::vector<Vector2> fist = b.RoundedRect({0.2f * size.x, 0.19f * size.y}, unit * 0.09f);
      for (auto& p : fist) p = p + b.Map({0.06f, -0.24f});
      // The dark strokes come first and are 0.06 wider than the light ones drawn later over them,
      // which leaves a rim of 0.03 on each side. The light finger and thumb follow the fist, so
      // they also cover its rim where they join it. Changing the order would draw lines across the
      // hand.
      b.Stroke({{-0.12f, 0.4f}, {-0.12f, -0.1f}}, 0.19f).darken = 0.55f;
      b.Stroke({{-0.24f, -0.2f}, {-0.32f, -0.02f}}, 0.17f).darken = 0.55f;
      b.StrokeReal(fist, unit * 0.05f, true).darken = 0.55f;
      b.FillReal(fist);
      b.Stroke({{-0.12f, 0.4f}, {-0.12f, -0.1f}}, 0.13f);
      b.Stroke({{-0.24f, -0.2f}, {-0.32f, -0.02f}}, 0.11f);
      for (float x : {0.02f, 0.14f}) b.Stroke({{x, -0.12f}, {x, -0.2f}}, 0.03f).darken = 0.35f;
      break;
    }
    case ShapeKind::CROSS:
      b.Stroke({{-0.3f, -0.3f}, {0.3f, 0.3f}}, 0.14f);
      b.Stroke({{-0.3f, 0.3f}, {0.3f, -0.3f}}, 0.14f);
      break;
    case ShapeKind::RING:
      b.Stroke(b.Ellipse({0, 0}, {0.44f, 0.44f}), 0.12f, true);
      break;
    case ShapeKind::ARROW_UP:
      b.Fill(kArrowUp);
      break;
    case ShapeKind::ARROW_DOWN:
      b.Fill(Mirrored(kArrowUp, false, true));
      break;
    case ShapeKind::ARROW_RIGHT:
      b.Fill(Rotated(kArrowUp));
      break;
    case ShapeKind::ARROW_LEFT:
      b.Fill(Mirrored(Rotated(kArrowUp), true, false));
      break;
    case ShapeKind::ARROW_UP_DOWN:
      b.Fill({{0, 0.5f},
              {0.4f, 0.14f},
              {0.14f, 0.14f},
              {0.14f, -0.14f},
              {0.4f, -0.14f},
              {0, -0.5f},
              {-0.4f, -0.14f},
              {-0.14f, -0.14f},
              {-0.14f, 0.14f},
              {-0.4f, 0.14f}});
      break;
    case ShapeKind::DASHED_BOX: {
      float radius = cornerRadius > 0 ? cornerRadius : unit * 0.06f;
      b.FillReal(b.RoundedRect(half, radius)).alpha = 0.12f;
      float width = unit * 0.035f;
      float inset = width * 0.5f;
      // The band is centred on its path, so moving the path in by half the width puts the outer
      // edge on the box's edge. The radius shrinks by the same amount to keep the corners
      // concentric: in a 1x1 box, 0.06 becomes 0.0425.
      auto border = b.RoundedRect({half.x - inset, half.y - inset}, std::max(0.0f, radius - inset));
      Dashes(b, border, unit * 0.11f, unit * 0.07f, width);
      break;
    }
    case ShapeKind::CUP:
      b.Fill({{-0.4f, 0.36f}, {-0.31f, -0.38f}, {0.31f, -0.38f}, {0.4f, 0.36f}}).alpha = 0.16f;
      // Not closed, so the cup stays open between its first and last points at the top.
      b.Stroke({{-0.42f, 0.42f}, {-0.32f, -0.4f}, {0.32f, -0.4f}, {0.42f, 0.42f}}, 0.1f);
      break;
    case ShapeKind::GLOW: {
      // Added directly because the second point is a pair of radii, not a position on an outline.
      ShapePart p;
      p.kind = ShapePart::Kind::RADIAL;
      p.points = {{0, 0}, half};
      p.alpha = 0.55f;
      b.parts.push_back(p);
      break;
    }
    case ShapeKind::MENU:
      for (float y : {0.26f, 0.0f, -0.26f}) b.Stroke({{-0.32f, y}, {0.32f, y}}, 0.11f);
      break;
    case ShapeKind::RESTART: {
      // Starts at the top and turns 288 degrees counterclockwise, leaving a gap of 72 degrees.
      float from = kPi * 0.5f, to = kPi * 0.5f + kPi * 1.6f;
      b.Stroke(b.Arc({0, 0}, {0.3f, 0.3f}, from, to), 0.11f);
      // The arrowhead at the open end, pointing along the turn.
      Vector2 tip{0.3f * std::cos(to), 0.3f * std::sin(to)};
      Vector2 tangent{-std::sin(to), std::cos(to)}, out{std::cos(to), std::sin(to)};
      // The tip lies 0.2 ahead of the arc's end, while the base sits 0.04 behind it so that the
      // head overlaps the band.
      b.Fill({tip + tangent * 0.2f, tip + out * 0.16f - tangent * 0.04f,
              tip - out * 0.16f - tangent * 0.04f});
      break;
    }
    case ShapeKind::PLAY:
      b.Fill({{-0.3f, 0.38f}, {-0.3f, -0.38f}, {0.42f, 0}});
      break;
    case ShapeKind::SKIP: {
      auto arrow = Rotated(kArrowUp);
      // Shrunk and moved up and right, the arrow spans x from -0.24 to 0.48, which leaves the
      // lower left corner for the small triangle.
      for (auto& p : arrow) p = p * 0.72f + Vector2{0.12f, 0.12f};
      b.Fill(arrow);
      b.Fill({{-0.46f, -0.12f}, {-0.46f, -0.46f}, {-0.17f, -0.29f}});
      break;
    }
    case ShapeKind::SOUND_ON:
    case ShapeKind::SOUND_OFF: {
      b.Fill({{-0.42f, 0.13f},
              {-0.2f, 0.13f},
              {0.04f, 0.36f},
              {0.04f, -0.36f},
              {-0.2f, -0.13f},
              {-0.42f, -0.13f}});
      if (kind == ShapeKind::SOUND_ON) {
        b.Stroke(b.Arc({0.04f, 0}, {0.18f, 0.18f}, -kPi / 4, kPi / 4), 0.07f);
        b.Stroke(b.Arc({0.04f, 0}, {0.34f, 0.34f}, -kPi / 4, kPi / 4), 0.07f);
      } else {
        b.Stroke({{0.18f, 0.14f}, {0.42f, -0.14f}}, 0.08f);
        b.Stroke({{0.18f, -0.14f}, {0.42f, 0.14f}}, 0.08f);
      }
      break;
    }
  }
  // A member is not moved out by a plain return, so without std::move the whole list would be
  // copied.
  return std::move(b.parts);
}

}  // namespace engine
