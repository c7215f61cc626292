#include "engine/physics/detail/box2d_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::detail {

namespace {

// Beyond this distance from the body origin float precision is too coarse for contacts.
constexpr float kMaxCoordinate = 1.0e5f;
// Smallest piece kept: well above Box2D's area limit, far below anything visible.
constexpr float kMinArea = 1.0e-6f;

bool Usable(b2Vec2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kMaxCoordinate &&
         std::fabs(v.y) < kMaxCoordinate;
}

uint64_t Mix(uint64_t h, const void* data, size_t size) {
  auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    uint32_t word;
    std::memcpy(&word, p + i, 4);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

void Finish(ShapeData& s) {
  uint64_t h = 14695981039346656037ull;
  h = Mix(h, &s.kind, sizeof s.kind);
  h = Mix(h, &s.count, sizeof s.count);
  int n = s.kind == ShapeData::POLYGON ? s.count : s.kind == ShapeData::EDGE ? 2 : 1;
  h = Mix(h, s.v, sizeof(b2Vec2) * n);
  h = Mix(h, &s.radius, sizeof s.radius);
  s.hash = h;
}

// Signed area the way b2PolygonShape computes it for its centroid and mass.
float Box2DArea(const b2Vec2* v, int n) {
  b2Vec2 s = v[0];
  float area = 0;
  for (int i = 0; i < n; ++i) {
    b2Vec2 e1 = v[i] - s;
    b2Vec2 e2 = i + 1 < n ? v[i + 1] - s : v[0] - s;
    area += 0.5f * b2Cross(e1, e2);
  }
  return area;
}

// Convex hull in double precision (monotone chain), counter-clockwise, no collinear points.
std::vector<b2Vec2> Hull(std::vector<b2Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](b2Vec2 a, b2Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(
      std::unique(p.begin(), p.end(), [](b2Vec2 a, b2Vec2 b) { return a.x == b.x && a.y == b.y; }),
      p.end());
  if (p.size() < 3) return {};
  auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
  };
  std::vector<b2Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  h.resize(k - 1);
  return h;
}

}  // namespace

bool ShapeData::SameAs(const ShapeData& o) const {
  if (hash != o.hash || kind != o.kind || count != o.count || radius != o.radius) return false;
  int n = kind == POLYGON ? count : kind == EDGE ? 2 : 1;
  return std::memcmp(v, o.v, sizeof(b2Vec2) * n) == 0;
}

namespace {
// Mirrors the welding and gift wrapping of b2PolygonShape::Set step by step in the same
// float arithmetic, then adds margins to its limits.
bool WrapLikeBox2D(const b2Vec2* points, int count, b2Vec2* hull, int& hullCount) {
  hullCount = 0;
  if (count < 3 || count > b2_maxPolygonVertices) return false;
  b2Vec2 ps[b2_maxPolygonVertices];
  int n = 0;
  const float weld = 0.5f * b2_linearSlop;
  for (int i = 0; i < count; ++i) {
    b2Vec2 v = points[i];
    if (!Usable(v)) return false;
    bool unique = true;
    for (int j = 0; j < n; ++j) {
      // A little wider than Box2D's own weld, so no pair sits on its threshold.
      if (b2DistanceSquared(v, ps[j]) < 1.21f * weld * weld) {
        unique = false;
        break;
      }
    }
    if (unique) ps[n++] = v;
  }
  if (n < 3) return false;

  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < n; ++i) {
    float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  int ids[b2_maxPolygonVertices];
  int m = 0;
  int ih = i0;
  for (;;) {
    if (m >= n) return false;  // the wrap does not close: Box2D would overrun its hull
    ids[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      b2Vec2 r = ps[ie] - ps[ids[m]];
      b2Vec2 v = ps[j] - ps[ids[m]];
      float c = b2Cross(r, v);
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m < 3) return false;
  for (int i = 0; i < m; ++i) hull[i] = ps[ids[i]];
  for (int i = 0; i < m; ++i) {
    b2Vec2 edge = hull[i + 1 < m ? i + 1 : 0] - hull[i];
    if (!(edge.LengthSquared() > 4.0f * b2_epsilon * b2_epsilon)) return false;
  }
  float area = Box2DArea(hull, m);
  if (!(area > kMinArea) || !(area > 16.0f * b2_epsilon)) return false;
  // Every vertex must keep the outline convex in double precision as well.
  for (int i = 0; i < m; ++i) {
    b2Vec2 a = hull[(i + m - 1) % m], b = hull[i], c = hull[(i + 1) % m];
    double cr =
        (double(b.x) - a.x) * (double(c.y) - b.y) - (double(b.y) - a.y) * (double(c.x) - b.x);
    if (cr < 0) return false;
  }
  hullCount = m;
  return true;
}
}  // namespace

bool CheckPolygonForBox2D(const b2Vec2* points, int count, b2Vec2* hull, int& hullCount) {
  if (!WrapLikeBox2D(points, count, hull, hullCount)) return false;
  // Box2D is given the hull itself: wrapping it again must give it back unchanged, or
  // near-collinear points could make Box2D's own wrap come out differently.
  b2Vec2 again[b2_maxPolygonVertices];
  int againCount = 0;
  if (!WrapLikeBox2D(hull, hullCount, again, againCount) || againCount != hullCount) return false;
  return std::memcmp(again, hull, sizeof(b2Vec2) * hullCount) == 0;
}

void AppendPolygon(const std::vector<b2Vec2>& points, std::vector<ShapeData>& out) {
  for (b2Vec2 p : points)
    if (!Usable(p)) return;
  auto add = [&](const b2Vec2* pts, int n) {
    ShapeData s;
    s.kind = ShapeData::POLYGON;
    if (!CheckPolygonForBox2D(pts, n, s.v, s.count)) return;
    s.radius = b2_polygonRadius;
    Finish(s);
    out.push_back(s);
  };
  if (points.size() < 3) return;
  if (points.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
    add(points.data(), static_cast<int>(points.size()));
    return;
  }
  // Too many vertices for one Box2D polygon: a fan of pieces over the convex hull.
  std::vector<b2Vec2> h = Hull(points);
  const int n = static_cast<int>(h.size());
  if (n < 3) return;
  if (n <= b2_maxPolygonVertices) {
    add(h.data(), n);
    return;
  }
  for (int start = 1; start + 1 < n; start += b2_maxPolygonVertices - 2) {
    b2Vec2 piece[b2_maxPolygonVertices];
    int k = 0;
    piece[k++] = h[0];
    for (int i = start; i < n && k < b2_maxPolygonVertices; ++i) piece[k++] = h[i];
    add(piece, k);
  }
}

void AppendCircle(b2Vec2 centre, float radius, std::vector<ShapeData>& out) {
  if (!Usable(centre) || !std::isfinite(radius)) return;
  radius = std::fabs(radius);
  if (radius < 0.5f * b2_linearSlop || radius > kMaxCoordinate) return;
  ShapeData s;
  s.kind = ShapeData::CIRCLE;
  s.v[0] = centre;
  s.radius = radius;
  Finish(s);
  out.push_back(s);
}

void AppendEdge(b2Vec2 a, b2Vec2 b, std::vector<ShapeData>& out) {
  if (!Usable(a) || !Usable(b)) return;
  if (!(b2DistanceSquared(a, b) > b2_linearSlop * b2_linearSlop)) return;
  ShapeData s;
  s.kind = ShapeData::EDGE;
  s.v[0] = a;
  s.v[1] = b;
  s.radius = b2_polygonRadius;
  Finish(s);
  out.push_back(s);
}

void WriteShape(const ShapeData& wanted, b2Shape& shape) {
  switch (wanted.kind) {
    case ShapeData::CIRCLE: {
      auto& c = static_cast<b2CircleShape&>(shape);
      c.m_p = wanted.v[0];
      c.m_radius = wanted.radius;
      break;
    }
    case ShapeData::POLYGON:
      static_cast<b2PolygonShape&>(shape).Set(wanted.v, wanted.count);
      break;
    case ShapeData::EDGE:
      static_cast<b2EdgeShape&>(shape).SetTwoSided(wanted.v[0], wanted.v[1]);
      break;
  }
}

const b2Shape* MakeShape(const ShapeData& wanted, b2CircleShape& circle, b2PolygonShape& polygon,
                         b2EdgeShape& edge) {
  switch (wanted.kind) {
    case ShapeData::CIRCLE:
      WriteShape(wanted, circle);
      return &circle;
    case ShapeData::POLYGON:
      WriteShape(wanted, polygon);
      return &polygon;
    case ShapeData::EDGE:
      WriteShape(wanted, edge);
      return &edge;
  }
  return &circle;
}

}  // namespace engine::detail
