// Feeds arbitrary float lists to the polygon decomposition: every piece must pass the Box2D
// validation and be accepted whole by the real b2PolygonShape (whose asserts abort), and the
// incremental decomposer must agree with a fresh decomposition.
#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/physics/polygon_decomposition.hpp"

using engine::Vector2;
namespace geometry = engine::geometry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<Vector2> points;
  for (std::size_t i = 0; i + 8 <= size && points.size() < 4096; i += 8) {
    float xy[2];
    std::memcpy(xy, data + i, sizeof xy);
    points.emplace_back(xy[0], xy[1]);
  }
  const auto pieces = geometry::DecomposePolygon(points);
  for (const auto& piece : pieces) {
    if (!geometry::IsValidBox2DPiece(piece)) std::abort();
    std::vector<b2Vec2> vs;
    for (Vector2 v : piece) vs.emplace_back(v.x, v.y);
    b2PolygonShape shape;
    shape.Set(vs.data(), static_cast<int32>(vs.size()));
    if (shape.m_count != static_cast<int32>(vs.size())) std::abort();
    b2MassData mass;
    shape.ComputeMass(&mass, 1.0f);
  }
  // The same outline after a shorter one (its middle part): incremental and fresh agree.
  if (points.size() >= 4) {
    geometry::BandDecomposer decomposer;
    const std::size_t cut = points.size() / 4;
    decomposer.Update(std::vector<Vector2>(points.begin() + static_cast<std::ptrdiff_t>(cut),
                                           points.end() - static_cast<std::ptrdiff_t>(cut)));
    decomposer.Update(points);
    if (decomposer.Pieces() != pieces) std::abort();
  }
  return 0;
}
