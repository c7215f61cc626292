#pragma once
// Private to engine/physics. Shapes as they are handed to Box2D, checked beforehand so
// that no input can trip one of Box2D's asserts (which abort the program).
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::detail {

struct ShapeData {
  enum Kind : uint8_t { CIRCLE, POLYGON, EDGE };
  Kind kind = POLYGON;
  int count = 0;                    // polygon vertices, in the order Box2D keeps them
  b2Vec2 v[b2_maxPolygonVertices];  // polygon vertices; circle centre v[0]; edge v[0], v[1]
  float radius = 0;
  uint64_t hash = 0;

  bool SameAs(const ShapeData& o) const;
};

// Appends the convex polygon through these points (body space) when Box2D accepts it;
// more than 8 points are split into a fan of pieces. Drops anything degenerate.
void AppendPolygon(const std::vector<b2Vec2>& points, std::vector<ShapeData>& out);
void AppendCircle(b2Vec2 centre, float radius, std::vector<ShapeData>& out);
void AppendEdge(b2Vec2 a, b2Vec2 b, std::vector<ShapeData>& out);

// True when b2PolygonShape::Set would accept these points without an assert; on success
// hull/hullCount hold the vertices in Box2D's own order.
bool CheckPolygonForBox2D(const b2Vec2* points, int count, b2Vec2* hull, int& hullCount);

// Makes a fixture's shape match the wanted (same kind) in place.
void WriteShape(const ShapeData& wanted, b2Shape& shape);
// A fresh shape for a fixture definition; the caller keeps the storage alive.
const b2Shape* MakeShape(const ShapeData& wanted, b2CircleShape& circle, b2PolygonShape& polygon,
                         b2EdgeShape& edge);

}  // namespace engine::detail
