/*
 * Connects collider components to the physics world. Enabling registers a collider and disabling
 * removes it; in between, setters either apply settings at once or raise a shape version that
 * marks the geometry as outdated. Queries first ask the world to sync, so they see pending
 * changes. The concrete colliders differ in their parameters and in how BuildGeometry describes
 * them in local space.
 */
#include "engine/physics/collider2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

Collider2D::Collider2D() : state_(std::make_unique<detail::ColliderState>()) {}
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
  Runtime* rt = Runtime::Current();
  // The world is remembered so that OnDisable removes the collider from the same one. It stays
  // null when no physics world is available, and the other methods check for that.
  world_ = rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
  if (world_) world_->impl().AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (world_) world_->impl().RemoveCollider(*this);
  world_ = nullptr;
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  // Needs no shape version change; while disabled, only the stored flag changes.
  if (world_) world_->impl().ApplyColliderSettings(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  // Non-finite values are ignored, and an unchanged offset does not trigger a rebuild.
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y) || offset == offset_) return;
  offset_ = offset;
  MarkShapeChanged();
}

void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
  if (world_) world_->impl().ApplyColliderSettings(*this);
}

float Collider2D::friction() const {
  return material_ ? material_->friction : 0.4f;
}
float Collider2D::bounciness() const {
  return material_ ? material_->bounciness : 0.0f;
}

// Syncs first, because the attached body may be out of date after transforms have changed.
Rigidbody2D* Collider2D::attachedRigidbody() const {
  if (world_) world_->SyncTransforms();
  return state_->attached;
}

// A disabled collider contains no point. Otherwise one fixture holding the point is enough.
bool Collider2D::OverlapPoint(Vector2 p) const {
  if (!world_) return false;
  world_->SyncTransforms();
  for (b2Fixture* f : state_->fixtures)
    if (f->TestPoint(b2Vec2(p.x, p.y))) return true;
  return false;
}

int Collider2D::shapeCount() const {
  if (world_) world_->SyncTransforms();
  return static_cast<int>(state_->fixtures.size());
}

// Only counts up and touches no fixtures, so several changes in a row can share one rebuild.
void Collider2D::MarkShapeChanged() {
  ++shapeVersion_;
}

// ---- circle, box, edge ----------------------------------------------------------------

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
  DescribeCollider(t);
  t.Field("radius", &CircleCollider2D::radius_);
}

void CircleCollider2D::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius == radius_) return;
  radius_ = radius;
  MarkShapeChanged();
}

// A negative radius is stored as given but used by its absolute value.
void CircleCollider2D::BuildGeometry(ColliderGeometry& out) const {
  out.circles.push_back({offset(), std::fabs(radius_)});
}

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
  DescribeCollider(t);
  t.Field("size", &BoxCollider2D::size_);
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (!std::isfinite(size.x) || !std::isfinite(size.y) || size == size_) return;
  size_ = size;
  MarkShapeChanged();
}

void BoxCollider2D::BuildGeometry(ColliderGeometry& out) const {
  // Half extents from absolute sizes keep the corners counter-clockwise even for a negative size.
  // Size (2, 1) at offset (1, 0) runs from (0, -0.5) to (2, 0.5).
  float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  Vector2 o = offset();
  out.polygons.push_back(
      {{o.x - hx, o.y - hy}, {o.x + hx, o.y - hy}, {o.x + hx, o.y + hy}, {o.x - hx, o.y + hy}});
}

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& t) {
  DescribeCollider(t);
  t.Field("points", &EdgeCollider2D::points_).MaxItems(kMaxPoints);
}

// Stores the full list; the limit is applied when geometry is built, so pointCount() can exceed
// the points in use.
void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  MarkShapeChanged();
}

void EdgeCollider2D::BuildGeometry(ColliderGeometry& out) const {
  // Points set by code are bounded as a file's are.
  size_t n = std::min(points_.size(), kMaxPoints);
  std::vector<Vector2> chain;
  chain.reserve(n);
  // Points beyond kMaxPoints are left out: of 5000 points the first 4096 form the chain.
  for (size_t i = 0; i < n; ++i) chain.push_back(points_[i] + offset());
  out.chains.push_back(std::move(chain));
}

// ---- collision ------------------------------------------------------------------------

SceneObject* Collision2D::sceneObject() const {
  return collider ? collider->sceneObject() : nullptr;
}
Transform* Collision2D::transform() const {
  return collider ? collider->transform() : nullptr;
}

}  // namespace engine
