#include "engine/render/line_renderer.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/render_pass.hpp"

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

void LineRenderer::SetPositionCount(int count) {
  positions_.resize(count < 0 ? 0 : count);
}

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
  for (auto& p : positions_)
    out.push_back(useWorldSpace ? p.xy() : transform()->TransformPoint(p).xy());
  return out;
}

void LineRenderer::Paint(RenderPass& pass) const {
  if (positions_.empty()) return;
  std::vector<Vector2> world = WorldPoints();
  // Colour and width follow the distance along the line.
  std::vector<float> along(world.size(), 0.0f);
  for (size_t i = 1; i < world.size(); ++i)
    along[i] = along[i - 1] + Vector2::Distance(world[i - 1], world[i]);
  float total = along.back();
  float scale = pass.worldToPixel.Scale();
  std::vector<Vector2> pixels;
  std::vector<float> widths;
  std::vector<SDL_Color> colors;
  pixels.reserve(world.size());
  widths.reserve(world.size());
  colors.reserve(world.size());
  for (size_t i = 0; i < world.size(); ++i) {
    float t = total > 0 ? along[i] / total : 0.0f;
    pixels.push_back(pass.worldToPixel.Apply(world[i]));
    widths.push_back(WidthAt(t) * scale);
    colors.push_back(ToSdlColor(ColorAt(t)));
  }
  pass.list.StrokePolyline(pixels, widths, colors, false);
}

Json LineRenderer::DescribeState() const {
  Json pts = Json::array();
  for (auto& p : positions_) pts.push_back(Json::array({p.x, p.y, p.z}));
  return Json{{"positions", pts}, {"sortingLayerName", sortingLayerName}};
}

}  // namespace engine
