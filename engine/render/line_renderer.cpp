#include "engine/render/line_renderer.hpp"

#include <cmath>

#include "engine/core/scene_object.hpp"
#include "engine/render/band.hpp"
#include "engine/render/draw_list.hpp"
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
  // A negative count empties the line; passed on to resize, it would turn into a huge unsigned
  // size.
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
  // The tint multiplies each channel, alpha included: a line alpha of 0.8 and a material alpha of
  // 0.5 give 0.4.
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

struct LineRenderer::PaintCache {
  // What the band is made from, besides where it is.
  struct Source {
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    Color startColor, endColor, material;
    float startWidth = 0, endWidth = 0, feather = 0;
  } source;
  Affine2 localToPixel;  // where the points were in target pixels
  Band band;
};

// Both are defined below PaintCache because destroying the unique_ptr needs the complete type.
LineRenderer::LineRenderer() = default;
LineRenderer::~LineRenderer() = default;

void LineRenderer::Paint(RenderPass& pass) const {
  if (positions_.empty()) return;
  // The line's own coordinates to target pixels.
  Affine2 localToPixel = pass.worldToPixel;
  if (!useWorldSpace) {
    Vector2 o = transform()->TransformPoint({0, 0, 0}).xy();
    Affine2 local{transform()->TransformPoint({1, 0, 0}).xy() - o,
                  transform()->TransformPoint({0, 1, 0}).xy() - o, o};
    localToPixel = local.Then(pass.worldToPixel);
  }
  const Color material = sharedMaterial ? sharedMaterial->color : Color::White();
  const float feather = pass.list.feather();
  // Compared in place: the kept band is checked every frame, and a copy of the points for
  // the check would allocate every frame.
  auto same = [&](const PaintCache::Source& k) {
    return k.useWorldSpace == useWorldSpace && k.startColor == startColor &&
           k.endColor == endColor && k.material == material && k.startWidth == startWidth &&
           k.endWidth == endWidth && k.feather == feather && k.positions == positions_;
  };
  if (cache_ && same(cache_->source)) {
    // The band is the same shape in pixels wherever it is turned or moved to.
    Affine2 move = cache_->localToPixel.Inverse().Then(localToPixel);
    if (move.Rigid()) {
      pass.list.AddMesh(cache_->band.mesh(), move);
      return;
    }
  }
  if (!cache_) cache_ = std::make_unique<PaintCache>();
  // Made where the line is now; a line that only grew keeps its band up to the last few
  // points.
  Tessellate(pass, cache_->band);
  pass.list.AddMesh(cache_->band.mesh(), Affine2{});
  cache_->source = {positions_, useWorldSpace, startColor, endColor,
                    material,   startWidth,    endWidth,   feather};
  cache_->localToPixel = localToPixel;
}

void LineRenderer::Tessellate(RenderPass& pass, Band& band) const {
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
  band.Build(pixels, widths, colors, false, pass.list.feather());
}

Json LineRenderer::DescribeState() const {
  Json pts = Json::array();
  for (auto& p : positions_) pts.push_back(Json::array({p.x, p.y, p.z}));
  return Json{{"positions", pts}, {"sortingLayerName", sortingLayerName}};
}

}  // namespace engine
