#pragma once
// The drawing system (frame step 9): clears the screen to the letterbox colour and the
// design view to the main camera's background, draws every enabled renderer of a shown
// drawing layer in order (layer, order in layer, depth), then the overlays (the UI).
//
// It draws into the render target a backend gives it. Without a target nothing is drawn;
// a backend that only needs pictures now and then (headless) asks with Render().
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/render/drawing_layers.hpp"

namespace engine {

class RenderTarget;
struct RenderPass;
class DrawList;

// Something drawn over the world inside the design view, after the renderers.
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void PaintOverlay(RenderPass& pass) = 0;
};

class DrawingSystem : public EngineSystem {
 public:
  // The runtime's drawing system, added when it has none yet.
  static DrawingSystem& Install(Runtime& runtime);

  explicit DrawingSystem(Resources& resources);
  ~DrawingSystem() override;

  DrawingLayers& layers() { return layers_; }
  const DrawingLayers& layers() const { return layers_; }

  // everyFrame: draw in step 9 of every frame (the window); otherwise only on Render().
  void SetTarget(std::shared_ptr<RenderTarget> target, bool everyFrame);
  RenderTarget* target() const { return target_.get(); }

  // Overlays live as long as the runtime's systems; lower order is drawn first.
  void AddOverlay(Overlay* overlay, int order);

  void Draw(Runtime& runtime) override;
  // Draws the current state into the target now; false without a target.
  bool Render(Runtime& runtime);
  // Frames drawn into the target (a frame found unchanged is not).
  uint64_t drawnFrames() const { return drawnFrames_; }

  // A window keeps showing its last frame while nothing changes: each frame's drawing is
  // first only digested once a frame looked like the one before it, and drawn only where
  // the digest differs from that of the frame shown.
  void SetSkipUnchanged(bool skip) { skipUnchanged_ = skip; }
  // Whether the last frame drew anything to present.
  bool presentDue() const { return presentDue_; }
  // The next frame is drawn whatever it looks like (the window was uncovered, say).
  void RedrawNext() { redraw_ = true; }
  // While held, frames are not drawn and there is nothing to present: the window keeps
  // its last picture (a replay run in the running game). Let go, the next frame is drawn.
  void SetHeld(bool held) {
    held_ = held;
    if (!held) redraw_ = true;
  }
  bool held() const { return held_; }
  // Triangles submitted by the last drawing (for benchmarks and tests).
  size_t lastTriangleCount() const { return lastTriangles_; }

 private:
  DrawingLayers layers_;
  std::shared_ptr<RenderTarget> target_;
  bool everyFrame_ = false;
  std::vector<std::pair<int, Overlay*>> overlays_;
  std::unique_ptr<DrawList> list_;
  uint64_t drawnFrames_ = 0;
  size_t lastTriangles_ = 0;
  bool skipUnchanged_ = false;
  bool still_ = false;  // the last frame drawn looked like the one before it
  bool redraw_ = false;
  bool held_ = false;
  bool presentDue_ = false;
  uint64_t shown_ = 0;  // the digest of the frame last drawn
  std::vector<std::string> warnedLayers_;
};

}  // namespace engine
