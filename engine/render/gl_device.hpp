#pragma once
// Our own drawing path on OpenGL ES 2 / WebGL 1 (a desktop GL 2.1 context serves too):
// the draw list's triangles of a frame go to the GPU in one stream of buffers and are
// drawn in runs of one texture. A kept mesh (a stroke's band) that changed lately (a
// stroke being drawn) has buffers of its own with room to grow, and a change rewrites
// only what the mesh did not keep; one that stays as it is joins its neighbours in a
// shared pair of buffers, and neighbours are drawn together in one call with their moves
// in a uniform array (gl_mesh_chunks.cpp). A run of kept meshes that stood still since the
// frame before is drawn once into a layer of its own and shown from there while it stays
// so (gl_still_layers.cpp). Blending, the feathered rims and the colours are those of
// SDL's renderer, so both paths draw the same picture.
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
    ownDrawing_ = chunkCalling_ = 0;
    ownWriting_ = 0;
  }
  void EndPass();
  size_t keptMeshes() const { return meshes_.size(); }
  // Kept meshes drawn from buffers of their own in the last pass, and the calls that drew
  // kept meshes from shared buffers.
  int ownMeshesDrawn() const { return ownDrawn_; }
  // Bytes written into kept meshes' own buffers in the last pass.
  size_t ownBytesWritten() const { return ownWritten_; }
  int chunkCalls() const { return chunkCalls_; }
  // Kept meshes one call draws at most (from the vertex stage's uniform room).
  int chunkRoom() const { return chunkRoom_; }
  // Still runs of kept meshes shown from a layer in the last pass.
  int layersShown() const { return layersShown_; }
  // Programs linked so far (those made on first use count once made).
  int programsLinked() const {
    return (plain_.id != 0) + (textured_.id != 0) + (layered_.id != 0) + (chunked_.id != 0);
  }
  // The GL version and renderer.
  const std::string& description() const { return description_; }

  // What the framebuffer holds now.
  Picture Read();

 private:
  struct Program {
    const char *vertex = nullptr, *fragment = nullptr;  // their sources after the prelude
    bool tried = false;                                 // linked, or failed to
    unsigned id = 0;
    int toClipX = -1, toClipY = -1;
    std::vector<int> moves;  // the locations of uMoves[i] (the chunk program)
  };
  struct Chunk;
  struct KeptMesh {
    uint64_t version = 0;
    uint64_t changedPass = 0, lastPass = 0;
    // Buffers of its own while it changes, with room to grow (in vertices and indices).
    unsigned vertices = 0, indices = 0;
    size_t vertexRoom = 0, solidRoom = 0, rimRoom = 0;
    int solidCount = 0, rimCount = 0;
    Affine2 move;                   // where it was drawn last
    bool still = false;             // drawn in the pass before the same, with the same move
    Vector2 low{0, 0}, high{0, 0};  // its vertices' bounds before the move
  };
  // Kept meshes that stay as they are, neighbours in drawing order, in one pair of
  // buffers: a member's vertices carry its place in the chunk (their texture's x), which
  // picks its move from the uniform array.
  struct Chunk {
    struct Member {
      uint64_t serial, version;
      size_t firstIndex, indexCount;
    };
    std::vector<Member> members;
    unsigned vertices = 0, indices = 0;
    uint64_t lastPass = 0;
  };
  // A run of still kept meshes: once seen in two passes running, drawn into a texture of
  // the framebuffer's size (premultiplied colour) and shown from it as one quad.
  struct Layer {
    struct Member {
      uint64_t serial, version;
      Affine2 move;
    };
    std::vector<Member> members;
    SDL_Rect clip{}, box{};  // top-left pixels; box: what the members cover, within the clip
    unsigned texture = 0, framebuffer = 0;  // none yet: seen in one pass only
    uint64_t lastPass = 0;
  };
  struct RunMesh {
    const KeptMesh* kept;
    uint64_t serial, version;
    Affine2 move;
    const Chunk* chunk;  // null: drawn from its own buffers
    size_t member;
  };
  // Where a batch's kept mesh is drawn from this pass.
  struct Placement {
    KeptMesh* kept = nullptr;
    const Chunk* chunk = nullptr;
    size_t member = 0;
  };
  // Runs of still kept meshes this long or longer are shown from layers.
  static constexpr size_t kLayerMeshes = 4;
  GlDevice() = default;
  // The rows of the map from target pixels after the move to clip space (x, then y, each a
  // vec4 whose last is unused).
  void ToClip(const Affine2& move, float* rows) const;
  bool Build(bool es, std::string& error);
  bool Link(Program& program, std::string& error);
  // The program linked on its first use; false (told once) when it cannot be.
  bool Ready(Program& program);
  void Use(const Program& program, const Affine2& move);
  void Bind(unsigned vertices, unsigned indices);
  KeptMesh& Keep(const DrawList::Mesh& mesh);
  void UploadOwn(KeptMesh& kept, const DrawList::Mesh& mesh, bool tail);
  void DropOwn(KeptMesh& kept);
  void DrawOwn(const KeptMesh& mesh, const Affine2& move);
  void DropOffscreen();
  // Chunks (gl_mesh_chunks.cpp).
  void Place(const DrawList& list);
  const Chunk* FindChunk(const DrawList& list, std::span<const size_t> members);
  void DrawMeshes(std::span<const RunMesh> meshes);
  void DrawChunk(const Chunk& chunk, std::span<const RunMesh> members);
  void DropChunks();
  void EndChunkPass();
  // Still layers (gl_still_layers.cpp).
  void DrawRun(std::span<const RunMesh> run);  // a run of kLayerMeshes or more
  bool MakeLayerTarget(Layer& layer);
  void DrawIntoLayer(const Layer& layer, std::span<const RunMesh> run);
  void ShowLayer(const Layer& layer);
  void DropLayer(Layer& layer);
  void DropLayers();
  void EndLayerPass();

  GlFunctions gl_;
  std::string prelude_, chunkedVertex_;
  Program plain_, textured_, layered_, chunked_;
  const Program* current_ = nullptr;
  unsigned streamVertices_ = 0, streamIndices_ = 0;
  unsigned bound_ = 0;  // the vertex buffer the attributes point into
  unsigned framebuffer_ = 0, colorBuffer_ = 0;
  int width_ = 1, height_ = 1;
  SDL_Rect clip_{};  // the scissor, when clipped_
  bool clipped_ = false;
  std::unordered_map<uint64_t, KeptMesh> meshes_;
  std::unordered_map<uint64_t, Chunk> chunks_;  // by their members' digest
  std::vector<Placement> placements_;           // by batch, this draw
  std::vector<size_t> candidates_;              // batches that may share a chunk
  std::vector<SDL_Vertex> chunkVertices_;
  std::vector<int> chunkIndices_;
  std::vector<float> moves_;
  int chunkRoom_ = 1;
  int ownDrawn_ = 0, ownDrawing_ = 0, chunkCalls_ = 0, chunkCalling_ = 0;
  size_t ownWritten_ = 0, ownWriting_ = 0;
  std::vector<RunMesh> run_, direct_;
  std::vector<Layer> layers_;
  unsigned quadVertices_ = 0, quadIndices_ = 0;
  int layersShown_ = 0, layersShowing_ = 0;
  uint64_t pass_ = 0;
  std::string description_;
};

}  // namespace engine
