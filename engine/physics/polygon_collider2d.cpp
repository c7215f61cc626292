/*
 * Stores an outline and turns it into convex pieces only when asked. SetPoints just marks the
 * shape changed; the next pieces() call, from BuildGeometry or DescribeState, updates the
 * decomposer, and later calls reuse its result while the shape version stands.
 */
#include "engine/physics/polygon_collider2d.hpp"

#include <exception>

#include "engine/core/log.hpp"
#include "engine/physics/polygon_pieces.hpp"

namespace engine {

void PolygonCollider2D::Describe(TypeBuilder<PolygonCollider2D>& t) {
  DescribeCollider(t);
  t.Field("points", &PolygonCollider2D::points_).MaxItems(kMaxPoints);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkShapeChanged();
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  // Any other index is silently ignored.
  if (index == 0) SetPoints(std::move(points));
}

std::vector<Vector2> PolygonCollider2D::GetPath(int index) const {
  return index == 0 ? points_ : std::vector<Vector2>{};
}

const std::vector<std::vector<Vector2>>& PolygonCollider2D::pieces() const {
  static const std::vector<std::vector<Vector2>> none;
  if (piecesVersion_ == shapeVersion())
    return decomposer_ && points_.size() >= 3 ? decomposer_->Pieces() : none;
  // Recorded before the work, so an outline that throws is logged once and not retried until the
  // shape changes.
  piecesVersion_ = shapeVersion();
  if (points_.size() < 3) {
    if (decomposer_) decomposer_->Clear();
    return none;
  }
  outline_.clear();
  outline_.reserve(points_.size());
  // The offset is baked into the pieces, so DescribeState lists raw points but counts offset
  // pieces.
  for (Vector2 p : points_) outline_.push_back(p + offset());
  if (!decomposer_) decomposer_ = std::make_shared<geometry::BandDecomposer>();
  try {
    decomposer_->Update(outline_);
  } catch (const std::exception& e) {
    Log::Error(std::string("a polygon collider outline could not be decomposed: ") + e.what());
    decomposer_->Clear();
  }
  return decomposer_->Pieces();
}

void PolygonCollider2D::BuildGeometry(ColliderGeometry& out) const {
  // Points into the decomposer's own storage, which a later update rewrites. This call must
  // precede the thickness read below, which it refreshes.
  out.cachedPolygons = &pieces();
  out.regionThickness = decomposer_ && points_.size() >= 3 ? decomposer_->BandThickness() : 0;
}

Json PolygonCollider2D::DescribeState() const {
  Json pts = Json::array();
  for (Vector2 p : points_) pts.push_back(Json::array({p.x, p.y}));
  return Json{{"points", pts}, {"pieces", pieces().size()}};
}

}  // namespace engine
