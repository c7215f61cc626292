/*
 * Derives world placement on demand by recursing through the parent chain; no world value is
 * stored, so a changed local field shows at once in the descendants. The world setters convert
 * back into the parent's space and write local fields. SetParent keeps parent_ and the parent's
 * children_ in step, then lets the scene object react to a changed active state.
 */
#include "engine/core/transform.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"

namespace engine {

void Transform::Describe(TypeBuilder<Transform>& t) {
  t.Field("position", &Transform::localPosition)
      .Field("rotation", &Transform::localRotation)
      .Field("scale", &Transform::localScale);
}

// The scale's z takes no part in placement: the play plane is 2D and depth is a plain
// offset, so a zero z scale never divides anything.
Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotation, then translation: x = 1 with scale 2, 180 degrees and position 5 goes to
  // 2, -2 and 3.
  Vector2 scaled{local.x * localScale.x, local.y * localScale.y};
  Vector2 turned = engine::Rotate(scaled, localRotation);
  Vector3 inParent{turned.x + localPosition.x, turned.y + localPosition.y,
                   local.z + localPosition.z};
  return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, so the outermost parent's placement is removed first and this
// one's last.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector2 d{inParent.x - localPosition.x, inParent.y - localPosition.y};
  Vector2 unturned = engine::Rotate(d, -localRotation);
  // A zero scale flattens the axis and has no inverse; 0 stands in for the lost coordinate and
  // avoids a division by zero.
  float sx = localScale.x == 0 ? 0 : unturned.x / localScale.x;
  float sy = localScale.y == 0 ? 0 : unturned.y / localScale.y;
  return {sx, sy, inParent.z - localPosition.z};
}

Vector2 Transform::TransformVector(Vector2 local) const {
  // Subtracting the mapped origin cancels the translation of the whole chain.
  Vector3 a = TransformPoint({0, 0, 0});
  Vector3 b = TransformPoint({local.x, local.y, 0});
  return {b.x - a.x, b.y - a.y};
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale;
  Vector3 p = parent_->lossyScale();
  return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // These four values have to be read before the links change, as they depend on the old parent.
  bool wasActive = sceneObject() && sceneObject()->activeInHierarchy();
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Must precede OnParentChanged, or activeInHierarchy would return the answer kept from under the
  // old parent.
  SceneObject::HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    if (parent_) {
      Vector3 ps = parent_->lossyScale();
      // World scale 6 under a parent of 2 becomes local 3. With a zero parent scale x and y become
      // 0, while z keeps the world value.
      localScale = {ps.x == 0 ? 0 : worldScale.x / ps.x, ps.y == 0 ? 0 : worldScale.y / ps.y,
                    ps.z == 0 ? worldScale.z : worldScale.z / ps.z};
    } else {
      localScale = worldScale;
    }
  }
  // Comes last so that activation hooks see the final links and placement.
  if (SceneObject* o = sceneObject()) o->OnParentChanged(wasActive);
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.push_back(this);
}

// Descends one level per name and takes the first live child that matches, without backtracking:
// with two children named "Level", only the first is searched for "Level/Door2". An empty path
// looks for a child with an empty name, not for this transform.
Transform* Transform::Find(const std::string& path) const {
  const Transform* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->sceneObject()->name == part && !c->sceneObject()->IsDestroyed()) {
        next = c;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(at);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
