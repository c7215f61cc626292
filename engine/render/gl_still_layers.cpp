// Still layers of the GL path. A heap of strokes at rest is the same picture frame after
// frame, and a software rasteriser pays for every one of its feathered triangles each
// time; a run of kept meshes that stood still since the frame before (the same meshes in
// the same order, each with the same move, within the same clip) is drawn once into a
// texture of its own and shown from it as one quad, until a member moves or the run
// changes. Drawing onto a clear texture with the usual blending gives premultiplied
// colour, and premultiplied colour over the frame gives what drawing the run there would
// have: the picture stays the same within a step of rounding.
#include <algorithm>
#include <cmath>

#include "engine/render/gl_device.hpp"

namespace engine {

namespace {

constexpr size_t kMaxLayers = 3;  // textures of the framebuffer's size

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

void GlDevice::DrawRun(std::span<const RunMesh> run) {
  const SDL_Rect clip = clipped_ ? clip_ : SDL_Rect{0, 0, width_, height_};
  // What the run covers, a pixel wider all round, within the clip and the framebuffer.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const RunMesh& r : run) {
    const Vector2 lo = r.kept->low, hi = r.kept->high;
    for (Vector2 corner : {lo, hi, Vector2{lo.x, hi.y}, Vector2{hi.x, lo.y}}) {
      Vector2 p = r.move.Apply(corner);
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  }
  auto bound = [](float v, int lo, int hi) {
    return std::isfinite(v)
               ? static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)))
               : lo;
  };
  const int left = std::max({clip.x, 0, bound(std::floor(x0) - 1, clip.x, clip.x + clip.w)});
  const int top = std::max({clip.y, 0, bound(std::floor(y0) - 1, clip.y, clip.y + clip.h)});
  const int right =
      std::min({clip.x + clip.w, width_, bound(std::ceil(x1) + 1, clip.x, clip.x + clip.w)});
  const int bottom =
      std::min({clip.y + clip.h, height_, bound(std::ceil(y1) + 1, clip.y, clip.y + clip.h)});
  if (right <= left || bottom <= top) return;  // nothing of it shows
  const SDL_Rect box{left, top, right - left, bottom - top};

  auto sameRun = [&](const Layer& l) {
    if (l.lastPass == pass_ || !SameRect(l.clip, clip) || l.members.size() != run.size())
      return false;
    for (size_t i = 0; i < run.size(); ++i)
      if (l.members[i].serial != run[i].serial || l.members[i].version != run[i].version ||
          !(l.members[i].move == run[i].move))
        return false;
    return true;
  };
  Layer* layer = nullptr;
  for (Layer& l : layers_)
    if (sameRun(l)) {
      layer = &l;
      break;
    }
  if (!layer) {
    // Seen once: drawn as it is, and kept in mind for the next pass.
    Layer& l = layers_.emplace_back();
    l.members.reserve(run.size());
    for (const RunMesh& r : run) l.members.push_back({r.serial, r.version, r.move});
    l.clip = clip;
    l.box = box;
    l.lastPass = pass_;
    DrawMeshes(run);
    return;
  }
  layer->lastPass = pass_;
  if (!layer->texture) {
    size_t made = std::count_if(layers_.begin(), layers_.end(),
                                [](const Layer& l) { return l.texture != 0; });
    if (made >= kMaxLayers || !Ready(layered_) || !MakeLayerTarget(*layer)) {
      DrawMeshes(run);
      return;
    }
    DrawIntoLayer(*layer, run);
  }
  ShowLayer(*layer);
  ++layersShowing_;
}

bool GlDevice::MakeLayerTarget(Layer& layer) {
  gl_.GenTextures(1, &layer.texture);
  gl_.BindTexture(GL_TEXTURE_2D, layer.texture);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Read at texel centres, one texel a pixel (filtering would cost a software rasteriser
  // several times the copy).
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenFramebuffers(1, &layer.framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.texture, 0);
  bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  if (!complete) DropLayer(layer);
  return complete;
}

void GlDevice::DrawIntoLayer(const Layer& layer, std::span<const RunMesh> run) {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
  const SDL_Rect outer = clip_;
  const bool wasClipped = clipped_;
  Clip(&layer.box);
  gl_.ClearColor(0, 0, 0, 0);
  gl_.Clear(GL_COLOR_BUFFER_BIT);
  DrawMeshes(run);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  Clip(wasClipped ? &outer : nullptr);
}

void GlDevice::ShowLayer(const Layer& layer) {
  const SDL_Rect& b = layer.box;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  // Corners in target pixels (top-left origin); the texture's rows run bottom to top.
  SDL_Vertex quad[4];
  const float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    float x = static_cast<float>(b.x + xs[i] * b.w), y = static_cast<float>(b.y + ys[i] * b.h);
    quad[i] = {{x, y}, {255, 255, 255, 255}, {x / w, (h - y) / h}};
  }
  Use(layered_, Affine2{});
  gl_.BindTexture(GL_TEXTURE_2D, layer.texture);
  bound_ = 0;
  Bind(quadVertices_, quadIndices_);
  gl_.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  gl_.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlDevice::DropLayer(Layer& layer) {
  if (layer.framebuffer) gl_.DeleteFramebuffers(1, &layer.framebuffer);
  if (layer.texture) gl_.DeleteTextures(1, &layer.texture);
  layer.framebuffer = layer.texture = 0;
}

void GlDevice::DropLayers() {
  for (Layer& l : layers_) DropLayer(l);
  layers_.clear();
}

void GlDevice::EndLayerPass() {
  std::erase_if(layers_, [&](Layer& l) {
    if (l.lastPass == pass_) return false;
    DropLayer(l);
    return true;
  });
  layersShown_ = layersShowing_;
}

}  // namespace engine
