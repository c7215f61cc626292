#pragma once
// Where polygon outlines become convex pieces. The polygon decomposition of
// engine/physics/polygon_decomposition.hpp takes over as soon as it is part of the
// tree; until then polygon_pieces_fallback.cpp provides a simple stand-in.
#include <vector>

#include "engine/core/math.hpp"

#if __has_include("engine/physics/polygon_decomposition.hpp")
#include "engine/physics/polygon_decomposition.hpp"
#else
#define SCRIBBALL_POLYGON_PIECES_FALLBACK 1
namespace engine::geometry {
// Convex pieces (3..8 vertices each, counter-clockwise, none degenerate for Box2D) that
// together cover the non-zero-winding region of the closed outline.
std::vector<std::vector<Vector2> > DecomposePolygon(const std::vector<Vector2>& outline);
}  // namespace engine::geometry
#endif
