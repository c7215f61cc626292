#pragma once
// The placement of a scene object: parent and children, local position, rotation
// (degrees about the axis perpendicular to the play plane) and scale; world placement
// derived from the parent chain.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

class Transform : public Component {
 public:
  SCRIBBALL_TYPE(Transform)
  static void Describe(TypeBuilder<Transform>& t);

  Vector3 localPosition;
  float localRotation = 0;  // degrees
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  float rotation() const;  // world, degrees
  void SetRotation(float worldDegrees);
  Vector3 lossyScale() const;

  // Local point to world and back, through the whole parent chain.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // A direction: rotation and scale, no translation.
  Vector2 TransformVector(Vector2 local) const;

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { localRotation += degrees; }

  Transform* parent() const { return parent_; }
  // Keeps the world placement unless worldPositionStays is false.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Moves this transform to the end of its parent's children (drawn last among them).
  void SetAsLastSibling();
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(index); }
  // A descendant by a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* root();

 private:
  friend class SceneObject;
  friend class Runtime;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
