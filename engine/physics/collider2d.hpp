#pragma once
// What every 2D collider shares: the trigger switch, the offset of its shape, its
// physics material and the body it hangs on. A collider attaches to the rigid body on
// its object or the nearest parent; without one it gets a static body that follows its
// transform. Its shapes follow its object's scale: changing the scale rebuilds them.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/physics_material2d.hpp"

namespace engine {

namespace detail {
struct ColliderState;
class WorldImpl;
}  // namespace detail
class PhysicsWorld;
class Rigidbody2D;

// A collider's shapes in its own object's space (offset applied, before scale).
struct ColliderGeometry {
  struct Circle {
    Vector2 centre;
    float radius;
  };
  std::vector<Circle> circles;
  std::vector<std::vector<Vector2>> polygons;                         // convex pieces
  const std::vector<std::vector<Vector2>>* cachedPolygons = nullptr;  // more, kept by the collider
  std::vector<std::vector<Vector2>> chains;                           // open polylines
  // How thin the region the pieces cover is at its thinnest (skin not included), when the
  // collider knows it better than its pieces do (a stroke's band: its width); 0: unknown.
  float regionThickness = 0;
};

class Collider2D : public Component {
  SCRIBBALL_TYPE(Collider2D)
 public:
  static void Describe(TypeBuilder<Collider2D>& t) { DescribeCollider(t); }
  Collider2D();
  ~Collider2D() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  // Null: friction 0.4, bounciness 0.
  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  float friction() const;
  float bounciness() const;

  // The rigid body the collider moves with, or null (static).
  Rigidbody2D* attachedRigidbody() const;
  // Whether the world point lies inside one of its shapes (never for edges).
  bool OverlapPoint(Vector2 worldPoint) const;
  // Shapes it has in the world now (degenerate pieces are left out).
  int shapeCount() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void DescribeCollider(TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("sharedMaterial", &Collider2D::material_);
  }
  virtual void BuildGeometry(ColliderGeometry& out) const = 0;
  // The shape parameters changed: rebuilt before the next step or query.
  void MarkShapeChanged();
  uint64_t shapeVersion() const { return shapeVersion_; }

 private:
  friend class detail::WorldImpl;
  bool isTrigger_ = false;
  Vector2 offset_;
  std::shared_ptr<PhysicsMaterial2D> material_;
  uint64_t shapeVersion_ = 1;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::ColliderState> state_;
};

class CircleCollider2D : public Collider2D {
  SCRIBBALL_TYPE(CircleCollider2D)
 public:
  static void Describe(TypeBuilder<CircleCollider2D>& t);
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildGeometry(ColliderGeometry& out) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D : public Collider2D {
  SCRIBBALL_TYPE(BoxCollider2D)
 public:
  static void Describe(TypeBuilder<BoxCollider2D>& t);
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void BuildGeometry(ColliderGeometry& out) const override;

 private:
  Vector2 size_{1, 1};
};

// An open chain of segments; it encloses nothing, so points never lie inside it.
class EdgeCollider2D : public Collider2D {
  SCRIBBALL_TYPE(EdgeCollider2D)
 public:
  static void Describe(TypeBuilder<EdgeCollider2D>& t);
  // Points a file may give one edge collider: Box2D pairs every segment with every
  // overlapping one, so a dense chain of many more overflows its broad phase.
  static constexpr size_t kMaxPoints = 4096;
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);
  int pointCount() const { return static_cast<int>(points_.size()); }

 protected:
  void BuildGeometry(ColliderGeometry& out) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
