#include "engine/render/line_renderer.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
  DescribeRenderer(t);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("material", &LineRenderer::sharedMaterial)
      .Field("positions", &LineRenderer::positions_);
}

void LineRenderer::SetPositionCount(int count) { positions_.resize(count < 0 ? 0 : count); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < positionCount()) positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3{};
}

Color LineRenderer::ColorAt(float t) const {
  Color c = Color::Lerp(startColor, endColor, t);
  if (sharedMaterial) {
    c.r *= sharedMaterial->color.r;
    c.g *= sharedMaterial->color.g;
    c.b *= sharedMaterial->color.b;
    c.a *= sharedMaterial->color.a;
  }
  return c;
}

std::vector<Vector2> LineRenderer::WorldPoints() const {
  std::vector<Vector2> out;
  out.reserve(positions_.size());
  for (auto& p : positions_) out.push_back(useWorldSpace ? p.xy() : transform()->TransformPoint(p).xy());
  return out;
}

Json LineRenderer::DescribeState() const {
  Json pts = Json::array();
  for (auto& p : positions_) pts.push_back(Json::array({p.x, p.y, p.z}));
  return Json{{"positions", pts}, {"sortingLayerName", sortingLayerName}};
}

}  // namespace engine
