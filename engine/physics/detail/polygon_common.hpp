#pragma once
// Shared by the decomposition's two paths (polygon_decomposition.cpp, polygon_general.cpp,
// band_decomposition.cpp); not for use outside them.
#include <cmath>
#include <vector>

#include "engine/physics/polygon_decomposition.hpp"

namespace engine::geometry::detail {

using Polygon = std::vector<Vector2>;

inline double Sq(double v) {
  return v * v;
}

// Twice the signed area of the triangle a, b, c: positive when it turns counter-clockwise.
inline double Orient(Vector2 a, Vector2 b, Vector2 c) {
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

inline int Sign(double v) {
  return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

inline bool SameTurn(double a, double b) {
  return (a >= 0 && b >= 0) || (a <= 0 && b <= 0);
}

inline bool Usable(Vector2 p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kMaxCoordinate &&
         std::fabs(p.y) <= kMaxCoordinate;
}

double SignedArea2(const Polygon& p);
// Cleans a piece candidate of either turn, makes it counter-clockwise and repairs it.
// `sign` is the turn of the candidate as given. False when no acceptable piece is left.
bool FinishPiece(Polygon& p, int sign);
// The general path: the polygon clipper, ear clipping and merging of the triangles.
std::vector<Polygon> DecomposeGeneral(const Polygon& points);

}  // namespace engine::geometry::detail
