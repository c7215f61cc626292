#pragma once
// A line renderer's data: points (local to its object or in world space), start and
// end colour and width interpolated along the line, and a shared material whose colour
// tints it. The drawing system draws it as a smooth band with round caps and corners.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class Band;

class LineRenderer : public Renderer {
 public:
  SCRIBBALL_TYPE(LineRenderer)
  static void Describe(TypeBuilder<LineRenderer>& t);

  bool useWorldSpace = true;
  Color startColor = Color::White();
  Color endColor = Color::White();
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  std::shared_ptr<Material> sharedMaterial;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing keeps the old points and fills new ones with the origin; shrinking drops
  // the tail.
  void SetPositionCount(int count);
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
  const std::vector<Vector3>& positions() const { return positions_; }

  // Width and colour at a fraction 0..1 of the line, tinted by the material.
  float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
  Color ColorAt(float t) const;
  // The points in world space.
  std::vector<Vector2> WorldPoints() const;

  LineRenderer();
  ~LineRenderer() override;

  void Paint(RenderPass& pass) const override;
  Json DescribeState() const override;

 private:
  // The band as last tessellated and what it was made from: while only the object's
  // place and turn change, later frames move it instead of tessellating again.
  struct PaintCache;
  void Tessellate(RenderPass& pass, Band& band) const;

  std::vector<Vector3> positions_;
  mutable std::unique_ptr<PaintCache> cache_;
};

}  // namespace engine
