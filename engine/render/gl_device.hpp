#pragma once
// Our own drawing path on OpenGL ES 2 / WebGL 1 (a desktop GL 2.1 context serves too):
// the draw list's triangles of a frame go to the GPU in one stream of buffers and are
// drawn in runs of one texture; a kept mesh (a finished stroke's band) is uploaded once
// into buffers of its own and drawn with its move as a uniform. A run of kept meshes that
// stood still since the frame before is drawn once into a layer of its own and shown from
// there while it stays so (gl_still_layers.cpp). Blending, the feathered rims and the
// colours are those of SDL's renderer, so both paths draw the same picture.
//
// Everything here runs with the context it was made in current; the framebuffer is the
// context's own or an off-screen one (pictures without a window).
//
// Engine-internal: only the render target and the backends include it.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/affine.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/gl_functions.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/render_target.hpp"

namespace engine {

class GlDevice {
 public:
  // On the context current now; es: an OpenGL ES (or WebGL) context, else desktop GL.
  // Null with the reason when the context lacks what the path needs.
  static std::unique_ptr<GlDevice> Create(bool es, std::string& error);
  ~GlDevice();
  GlDevice(const GlDevice&) = delete;
  GlDevice& operator=(const GlDevice&) = delete;

  // The size of the framebuffer drawn into, in pixels.
  void SetSize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // Draws into a framebuffer of its own of the size from now on; false when none can be made.
  bool UseOffscreen(int width, int height);

  // The whole framebuffer in paper and the bars (rectangles, top-left origin) over it.
  void Clear(SDL_Color paper, SDL_Color bars, const SDL_Rect (&outside)[4]);
  // Drawing only inside the rectangle (top-left origin); null: everywhere.
  void Clip(const SDL_Rect* clip);
  void Draw(const DrawList& list);

  TargetTexture CreateTexture(SDL_Surface* surface);
  void DeleteTexture(const TargetTexture& texture);
  // Kept meshes not drawn during a pass are let go at its end.
  void BeginPass() {
    ++pass_;
    layersShowing_ = 0;
  }
  void EndPass();
  size_t keptMeshes() const { return meshes_.size(); }
  // Still runs of kept meshes shown from a layer in the last pass.
  int layersShown() const { return layersShown_; }
  // The GL version and renderer.
  const std::string& description() const { return description_; }

  // What the framebuffer holds now.
  Picture Read();

 private:
  struct Program {
    unsigned id = 0;
    int toClipX = -1, toClipY = -1;
  };
  struct KeptMesh {
    unsigned vertices = 0, indices = 0;
    int count = 0;
    uint64_t lastPass = 0;
    Affine2 move;                   // where it was drawn last
    bool still = false;             // drawn in the pass before with the same move
    Vector2 low{0, 0}, high{0, 0};  // its vertices' bounds before the move
  };
  // A run of still kept meshes: once seen in two passes running, drawn into a texture of
  // the framebuffer's size (premultiplied colour) and shown from it as one quad.
  struct Layer {
    struct Member {
      uint64_t serial;
      Affine2 move;
    };
    std::vector<Member> members;
    SDL_Rect clip{}, box{};  // top-left pixels; box: what the members cover, within the clip
    unsigned texture = 0, framebuffer = 0;  // none yet: seen in one pass only
    uint64_t lastPass = 0;
  };
  struct RunMesh {
    const KeptMesh* kept;
    uint64_t serial;
    Affine2 move;
  };
  GlDevice() = default;
  bool Build(bool es, std::string& error);
  void Use(const Program& program, const Affine2& move);
  void Bind(unsigned vertices, unsigned indices);
  KeptMesh& Upload(const DrawList::Mesh& mesh);
  void DrawKept(const KeptMesh& mesh, const Affine2& move);
  void DropOffscreen();
  // Still layers (gl_still_layers.cpp).
  void DrawRun(std::span<const RunMesh> run);
  bool MakeLayerTarget(Layer& layer);
  void DrawIntoLayer(const Layer& layer, std::span<const RunMesh> run);
  void ShowLayer(const Layer& layer);
  void DropLayer(Layer& layer);
  void DropLayers();
  void EndLayerPass();

  GlFunctions gl_;
  Program plain_, textured_, layered_;
  const Program* current_ = nullptr;
  unsigned streamVertices_ = 0, streamIndices_ = 0;
  unsigned bound_ = 0;  // the vertex buffer the attributes point into
  unsigned framebuffer_ = 0, colorBuffer_ = 0;
  int width_ = 1, height_ = 1;
  SDL_Rect clip_{};  // the scissor, when clipped_
  bool clipped_ = false;
  std::unordered_map<uint64_t, KeptMesh> meshes_;
  std::vector<RunMesh> run_;
  std::vector<Layer> layers_;
  unsigned quadVertices_ = 0, quadIndices_ = 0;
  int layersShown_ = 0, layersShowing_ = 0;
  uint64_t pass_ = 0;
  std::string description_;
};

}  // namespace engine
