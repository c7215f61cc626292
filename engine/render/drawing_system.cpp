/*
 * Draws the scene's enabled renderers and then the overlays into a render target, and decides for
 * each frame whether drawing is needed at all. Draw makes that choice by comparing digests; Render
 * does one pass, real or dry, through the same steps, so that equal pictures give equal digests.
 * Both share one DrawList, which every Flush leaves empty for the next user.
 */
#include "engine/render/drawing_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_pass.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"

namespace engine {

DrawingSystem& DrawingSystem::Install(Runtime& runtime) {
  if (auto* d = runtime.GetSystem<DrawingSystem>()) return *d;
  return *runtime.AddSystem(std::make_unique<DrawingSystem>(runtime.resources()));
}

DrawingSystem::DrawingSystem(Resources& resources) : list_(std::make_unique<DrawList>()) {
  layers_.Load(resources);
}

DrawingSystem::~DrawingSystem() = default;

void DrawingSystem::SetTarget(std::shared_ptr<RenderTarget> target, bool everyFrame) {
  target_ = std::move(target);
  everyFrame_ = everyFrame;
}

// The stable sort keeps overlays of equal order as they were added. Only the pointer is stored, so
// the overlay must live as long as it is listed.
void DrawingSystem::AddOverlay(Overlay* overlay, int order) {
  overlays_.emplace_back(order, overlay);
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](auto& a, auto& b) { return a.first < b.first; });
}

void DrawingSystem::Draw(Runtime& runtime) {
  if (held_) presentDue_ = false;
  if (!everyFrame_ || held_) return;
  presentDue_ = true;
  if (!skipUnchanged_ || !target_) {
    Render(runtime);
    return;
  }
  // A still picture is only digested until it changes; a moving one is drawn at once, so
  // that motion costs the digest only.
  if (still_ && !redraw_) {
    target_->SetDry(true);
    bool digested = Render(runtime);
    target_->SetDry(false);
    if (digested && target_->digest() == shown_) {
      presentDue_ = false;
      return;
    }
  }
  redraw_ = false;
  if (!Render(runtime)) return;
  // Two equal frames in a row make a picture still: if frames 1 and 2 match, both were drawn, and
  // frame 3 is the first to be tried dry.
  still_ = target_->digest() == shown_;
  shown_ = target_->digest();
}

bool DrawingSystem::Render(Runtime& runtime) {
  (void)runtime;
  if (!target_ || !target_->open()) return false;
  int width = Screen::width(), height = Screen::height();
  target_->BeginPass();
  if (target_->beforeDraw) target_->beforeDraw();
  list_->SetFeather(layers_.featherPixels);
  // Only the GL path draws kept meshes from their batches. The SDL path skips batches without
  // indices, so there the meshes must be copied into the list.
  list_->SetKeepMeshes(target_->gl() != nullptr);

  Viewport vp = Camera::DesignViewport();
  // The viewport counts y from the bottom of the screen and the target from the top, hence the
  // flip.
  SDL_FRect view{vp.x, static_cast<float>(height) - vp.y - vp.height, vp.width, vp.height};
  Camera* camera = Camera::main();
  SDL_Color paper = ToSdlColor(camera ? camera->backgroundColor : Color{0.961f, 0.945f, 0.910f, 1});
  SDL_Rect clip{static_cast<int>(std::lround(view.x)), static_cast<int>(std::lround(view.y)),
                static_cast<int>(std::lround(view.w)), static_cast<int>(std::lround(view.h))};
  target_->Clear(paper, ToSdlColor(layers_.letterboxColor), clip, width, height);

  RenderPass pass{*target_, *list_, width, height, view, {}, camera != nullptr};
  if (camera) {
    float ppu = camera->pixelsPerUnit();
    Vector3 c = camera->transform()->position();
    // World y points up and pixel y down, so y is negated. With 80 pixels per unit, a 450 by 800
    // view at the origin and the camera at (1,0), the world point (1,0) lands on the view's
    // centre, (225,400).
    pass.worldToPixel = {{ppu, 0},
                         {0, -ppu},
                         {view.x + view.w * 0.5f - c.x * ppu, view.y + view.h * 0.5f + c.y * ppu}};

    struct Entry {
      int layer;
      int order;
      float depth;
      uint64_t serial;
      const Renderer* renderer;
    };
    std::vector<Entry> entries;
    // Without a "Default" layer IndexOf gives -1, and the first layer is used.
    int fallback = std::max(0, layers_.IndexOf("Default"));
    for (const Renderer* rd : Renderer::Enabled()) {
      if (rd->IsDestroyed() || !rd->IsActiveAndEnabled()) continue;
      int layer = layers_.IndexOf(rd->sortingLayerName);
      if (layer < 0) {
        if (std::find(warnedLayers_.begin(), warnedLayers_.end(), rd->sortingLayerName) ==
            warnedLayers_.end()) {
          warnedLayers_.push_back(rd->sortingLayerName);
          Log::Warning("no drawing layer \"" + rd->sortingLayerName + "\"; drawn in \"Default\"");
        }
        layer = fallback;
      }
      if (layers_.layers()[layer].hidden) continue;
      entries.push_back(
          {layer, rd->sortingOrder, rd->transform()->position().z, rd->enableSerial(), rd});
    }
    // Within a layer and order, the greater z is painted first and so lies behind. The enable
    // serial settles ties, which std::sort alone would leave in no fixed order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      if (a.layer != b.layer) return a.layer < b.layer;
      if (a.order != b.order) return a.order < b.order;
      if (a.depth != b.depth) return a.depth > b.depth;
      return a.serial < b.serial;
    });
    for (const Entry& e : entries) e.renderer->Paint(pass);
  }
  // Counted before the flush, which empties the list.
  size_t triangles = list_->triangleCount();
  list_->Flush(*target_);
  for (auto& [order, overlay] : overlays_) {
    overlay->PaintOverlay(pass);
    triangles += list_->triangleCount();
    list_->Flush(*target_);
  }
  target_->Clip(nullptr);
  if (target_->afterDraw) target_->afterDraw();
  target_->EndPass();
  // A dry pass showed nothing, so it leaves the frame statistics alone.
  if (target_->dry()) return true;
  lastTriangles_ = triangles;
  ++drawnFrames_;
  return true;
}

}  // namespace engine
