#include "engine/physics/polygon_decomposition.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/physics/detail/polygon_common.hpp"

namespace engine::geometry {

using namespace detail;

namespace {

// A float replay of b2PolygonShape::Set (welding, gift-wrapped hull, edge lengths, centroid)
// and of ComputeMass's area: true when Box2D keeps every vertex and asserts nothing.
bool Box2DReplayAccepts(const Polygon& v) {
  const int count = static_cast<int>(v.size());
  const float weld = 0.5f * kBox2DLinearSlop;
  float px[kMaxPieceVertices], py[kMaxPieceVertices];  // no zero-filling: written before read
  int n = 0;
  for (int i = 0; i < count; ++i) {
    bool unique = true;
    for (int j = 0; j < n; ++j) {
      const float dx = v[i].x - px[j], dy = v[i].y - py[j];
      if (dx * dx + dy * dy < weld * weld) {
        unique = false;
        break;
      }
    }
    if (unique) {
      px[n] = v[i].x;
      py[n] = v[i].y;
      ++n;
    }
  }
  if (n != count) return false;

  int i0 = 0;
  float x0 = px[0];
  for (int i = 1; i < n; ++i) {
    const float x = px[i];
    if (x > x0 || (x == x0 && py[i] < py[i0])) {
      i0 = i;
      x0 = x;
    }
  }
  int hull[kMaxPieceVertices];
  int m = 0;
  int ih = i0;
  for (;;) {
    if (m >= kMaxPieceVertices) return false;  // Box2D asserts here
    hull[m] = ih;
    int ie = 0;
    for (int j = 1; j < n; ++j) {
      if (ie == ih) {
        ie = j;
        continue;
      }
      const float hx = px[hull[m]], hy = py[hull[m]];
      const float rx = px[ie] - hx, ry = py[ie] - hy;
      const float wx = px[j] - hx, wy = py[j] - hy;
      const float c = rx * wy - ry * wx;
      if (c < 0.0f) ie = j;
      if (c == 0.0f && wx * wx + wy * wy > rx * rx + ry * ry) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  if (m != count) return false;

  for (int i = 0; i < m; ++i) {
    const int a = hull[i], b = hull[(i + 1) % m];
    const float ex = px[b] - px[a], ey = py[b] - py[a];
    if (!(ex * ex + ey * ey > FLT_EPSILON * FLT_EPSILON)) return false;
  }
  float area = 0.0f;
  const float sx = px[hull[0]], sy = py[hull[0]];
  for (int i = 0; i < m; ++i) {
    const int a = hull[i], b = hull[(i + 1) % m];
    const float e1x = px[a] - sx, e1y = py[a] - sy, e2x = px[b] - sx, e2y = py[b] - sy;
    area += 0.5f * (e1x * e2y - e1y * e2x);
  }
  return area > FLT_EPSILON;
}

// Exact clean-up of a piece candidate: drops repeated vertices and vertices on the line of
// their neighbours (straight runs and zero-area spikes).
void RemoveDegenerateVertices(Polygon& p) {
  bool changed = true;
  while (changed && p.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const std::size_t n = p.size();
      const Vector2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
      if (cur == prev || Orient(prev, cur, next) == 0.0) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        break;
      }
    }
  }
  if (p.size() < 3) p.clear();
}

// Makes `p` (convex, counter-clockwise) acceptable to Box2D by dropping, one at a time, the
// vertex whose removal loses the least area. False when nothing acceptable is left.
bool RepairPiece(Polygon& p) {
  while (p.size() > static_cast<std::size_t>(kMaxPieceVertices)) {
    // Only reached by callers that merge too far; keep the largest-area vertices.
    std::size_t best = 0;
    double best_area = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::size_t n = p.size();
      const double a = Orient(p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
      if (a < best_area) best_area = a, best = i;
    }
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(best));
  }
  for (;;) {
    if (p.size() < 3) return false;
    if (IsValidBox2DPiece(p)) return true;
    if (p.size() == 3) return false;
    std::size_t best = 0;
    double best_area = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < p.size(); ++i) {
      const std::size_t n = p.size();
      const double a = std::fabs(Orient(p[(i + n - 1) % n], p[i], p[(i + 1) % n]));
      if (a < best_area) best_area = a, best = i;
    }
    p.erase(p.begin() + static_cast<std::ptrdiff_t>(best));
  }
}

}  // namespace

namespace detail {

double SignedArea2(const Polygon& p) {
  double sum = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2 a = p[i], b = p[(i + 1) % n];
    sum += double(a.x) * b.y - double(b.x) * a.y;
  }
  return sum;
}

bool FinishPiece(Polygon& p, int sign) {
  RemoveDegenerateVertices(p);
  if (p.empty()) return false;
  if (sign < 0) std::reverse(p.begin(), p.end());
  if (SignedArea2(p) <= 0) return false;
  return RepairPiece(p);
}

}  // namespace detail

bool IsValidBox2DPiece(const std::vector<Vector2>& piece) {
  const std::size_t n = piece.size();
  if (n < 3 || n > static_cast<std::size_t>(kMaxPieceVertices)) return false;
  for (Vector2 p : piece)
    if (!Usable(p)) return false;
  const double min_d2 = double(kMinPieceVertexDistance) * kMinPieceVertexDistance;
  const double min_turn2 = double(kMinPieceTurnDistance) * kMinPieceTurnDistance;
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      const double dx = double(piece[i].x) - piece[j].x, dy = double(piece[i].y) - piece[j].y;
      if (dx * dx + dy * dy < min_d2) return false;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Vector2 prev = piece[(i + n - 1) % n], cur = piece[i], next = piece[(i + 1) % n];
    const double turn = Orient(prev, cur, next);
    const double bx = double(next.x) - prev.x, by = double(next.y) - prev.y;
    // At least kMinPieceTurnDistance off the line through its neighbours.
    if (!(turn > 0) || turn * turn < min_turn2 * (bx * bx + by * by)) return false;
    // Strict convexity: every other vertex lies left of this edge (rules out stars).
    for (std::size_t k = 0; k < n; ++k) {
      if (k == i || k == (i + 1) % n) continue;
      if (!(Orient(cur, next, piece[k]) > 0)) return false;
    }
  }
  if (!(SignedArea2(piece) >= 2.0 * kMinPieceArea)) return false;
  return Box2DReplayAccepts(piece);
}

std::vector<std::vector<Vector2>> DecomposePolygon(const std::vector<Vector2>& outline) {
  BandDecomposer decomposer;
  decomposer.Update(outline);
  return decomposer.Pieces();
}

}  // namespace engine::geometry
