#pragma once
// A polygon collider: one closed outline of any shape (concave, self-crossing or
// degenerate). It becomes convex pieces covering the region the outline encloses under
// the non-zero winding rule; degenerate pieces are dropped, so no outline is refused.
// Setting a new outline that shares pieces with the old one keeps those pieces' shapes
// and rewrites the others in place, so a growing stroke stays cheap to update.
#include <vector>

#include "engine/physics/collider2d.hpp"

namespace engine {

namespace geometry {
class BandDecomposer;
}

class PolygonCollider2D : public Collider2D {
  SCRIBBALL_TYPE(PolygonCollider2D)
 public:
  static void Describe(TypeBuilder<PolygonCollider2D>& t);
  // Points a file may give one outline: a self-crossing outline makes pieces (each a
  // Box2D fixture) with the square of its points. At 256 random points loading takes
  // milliseconds and a ball touching all the pieces at once about two seconds, once; a
  // thousand made the first frames take many seconds.
  static constexpr size_t kMaxPoints = 256;

  // The outline in the object's space, implicitly closed; empty: no shape.
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  // One outline only: path 0 is the point list.
  int pathCount() const { return 1; }
  void SetPath(int index, std::vector<Vector2> points);
  std::vector<Vector2> GetPath(int index) const;
  int pointCount() const { return static_cast<int>(points_.size()); }

  // The convex pieces of the outline in the object's space (offset applied).
  const std::vector<std::vector<Vector2>>& pieces() const;

  Json DescribeState() const override;

 protected:
  void BuildGeometry(ColliderGeometry& out) const override;

 private:
  std::vector<Vector2> points_;
  mutable std::vector<Vector2> outline_;
  // Keeps the pieces of the last outline, so an outline that grew at its ends (a stroke
  // being drawn) redoes only the pieces that changed.
  mutable std::shared_ptr<geometry::BandDecomposer> decomposer_;
  mutable uint64_t piecesVersion_ = 0;
};

}  // namespace engine
