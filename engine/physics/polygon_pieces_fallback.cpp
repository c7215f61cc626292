// A stand-in decomposition. A stroke band (2N points, point j facing point 2N-1-j) whose
// quads between neighbouring pairs are all convex and turn the same way is exactly the
// union of those quads; otherwise one piece for a convex outline, ear clipping for the
// rest. Exact for bands and simple outlines; a self-crossing outline that is not a clean
// band gets whatever ears can be cut.
#include "engine/physics/polygon_pieces.hpp"

#ifdef SCRIBBALL_POLYGON_PIECES_FALLBACK

#include <algorithm>
#include <cmath>

namespace engine::geometry {

namespace {
double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}
constexpr double kMinTriangleArea = 1e-6;

bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// The quads of a band, counter-clockwise, or false when the outline is no clean band.
bool BandQuads(const std::vector<Vector2>& v, std::vector<std::vector<Vector2>>& out) {
  const size_t n = v.size();
  if (n < 4 || n % 2 != 0) return false;
  const size_t pairs = n / 2;
  int turn = 0;
  std::vector<std::vector<Vector2>> quads;
  quads.reserve(pairs - 1);
  for (size_t j = 0; j + 1 < pairs; ++j) {
    Vector2 q[4] = {v[j], v[j + 1], v[n - 2 - j], v[n - 1 - j]};
    std::vector<Vector2> piece;
    for (Vector2 p : q)
      if (piece.empty() || Vector2::Distance(piece.back(), p) > 1e-5f) piece.push_back(p);
    while (piece.size() > 1 && Vector2::Distance(piece.front(), piece.back()) <= 1e-5f)
      piece.pop_back();
    if (piece.size() < 3) continue;
    int sign = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
      double c = Cross(piece[i], piece[(i + 1) % piece.size()], piece[(i + 2) % piece.size()]);
      if (std::fabs(c) < 1e-12) continue;
      int s = c > 0 ? 1 : -1;
      if (sign != 0 && s != sign) return false;  // not convex
      sign = s;
    }
    if (sign == 0) continue;  // no area
    if (turn != 0 && sign != turn) return false;
    turn = sign;
    if (sign < 0) std::reverse(piece.begin(), piece.end());
    quads.push_back(std::move(piece));
  }
  if (turn == 0) return false;
  for (auto& q : quads) out.push_back(std::move(q));
  return true;
}
}  // namespace

std::vector<std::vector<Vector2>> DecomposePolygon(const std::vector<Vector2>& outline) {
  std::vector<Vector2> v;
  v.reserve(outline.size());
  for (Vector2 p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!v.empty() && Vector2::Distance(v.back(), p) < 1e-5f) continue;
    v.push_back(p);
  }
  std::vector<std::vector<Vector2>> out;
  // Bands are paired point by point as given, before any point is dropped.
  {
    std::vector<Vector2> band;
    for (Vector2 p : outline)
      if (std::isfinite(p.x) && std::isfinite(p.y)) band.push_back(p);
    if (band.size() == outline.size() && BandQuads(band, out)) return out;
    out.clear();
  }
  while (v.size() > 1 && Vector2::Distance(v.front(), v.back()) < 1e-5f) v.pop_back();
  // Drop vertices on a straight line between their neighbours.
  for (bool again = true; again && v.size() >= 3;) {
    again = false;
    for (size_t i = 0; i < v.size() && v.size() >= 3; ++i) {
      size_t n = v.size();
      Vector2 a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
      if (std::fabs(Cross(a, b, c)) < 1e-9) {
        v.erase(v.begin() + static_cast<long>(i));
        again = true;
      }
    }
  }
  if (v.size() < 3) return out;
  double area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const Vector2 &a = v[i], &b = v[(i + 1) % v.size()];
    area += double(a.x) * b.y - double(b.x) * a.y;
  }
  if (std::fabs(area) < 2 * kMinTriangleArea) return out;
  if (area < 0) std::reverse(v.begin(), v.end());

  const size_t n = v.size();
  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i)
    if (Cross(v[i], v[(i + 1) % n], v[(i + 2) % n]) < 0) convex = false;
  if (convex) {
    for (size_t start = 1; start + 1 < n; start += 6) {
      std::vector<Vector2> piece{v[0]};
      for (size_t i = start; i < n && piece.size() < 8; ++i) piece.push_back(v[i]);
      if (piece.size() >= 3) out.push_back(std::move(piece));
    }
    return out;
  }

  std::vector<size_t> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = i;
  size_t guard = 0, i = 0;
  while (ring.size() > 3 && guard < 4 * n * n + 16) {
    ++guard;
    size_t m = ring.size();
    size_t ia = ring[(i + m - 1) % m], ib = ring[i % m], ic = ring[(i + 1) % m];
    Vector2 a = v[ia], b = v[ib], c = v[ic];
    bool ear = Cross(a, b, c) > 0;
    for (size_t k = 0; ear && k < m; ++k) {
      size_t id = ring[k];
      if (id == ia || id == ib || id == ic) continue;
      if (InTriangle(v[id], a, b, c)) ear = false;
    }
    if (ear) {
      if (Cross(a, b, c) * 0.5 > kMinTriangleArea) out.push_back({a, b, c});
      ring.erase(ring.begin() + static_cast<long>(i % m));
      if (i > 0) --i;
      guard = 0;
    } else {
      i = (i + 1) % m;
      if (guard > m) {
        // No ear left (a self-crossing outline): drop a reflex or flat vertex and go on.
        ring.erase(ring.begin() + static_cast<long>(i % ring.size()));
        guard = 0;
      }
    }
  }
  if (ring.size() == 3) {
    Vector2 a = v[ring[0]], b = v[ring[1]], c = v[ring[2]];
    if (Cross(a, b, c) * 0.5 > kMinTriangleArea) out.push_back({a, b, c});
  }
  return out;
}

}  // namespace engine::geometry

#endif
