#pragma once
// The tessellator: filled shapes and bands become triangles in target pixels (top-left
// origin, y down), collected in batches by texture and submitted to the render target:
// through SDL_RenderGeometry, or the GL path, which also draws kept meshes from buffers of
// their own. Every filled shape and band gets a thin feathered rim of transparent
// vertices, so edges come out smooth on SDL's software renderer as well.
//
// Engine-internal: it speaks SDL types, so only engine sources include it.
#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/affine.hpp"

namespace engine {

class RenderTarget;
struct TargetTexture;

SDL_Color ToSdlColor(Color c);

class DrawList {
 public:
  // Points of an outline or a band closer than this (in pixels) add nothing.
  static constexpr float kMergeDistance = 0.05f;
  // The colour with nothing of it showing (a feathered rim's outer side).
  static SDL_Color Transparent(SDL_Color c) { return {c.r, c.g, c.b, 0}; }

  // Width of the feathered rim in pixels (0 turns anti-aliasing off).
  void SetFeather(float pixels) { feather_ = pixels < 0 ? 0 : pixels; }
  float feather() const { return feather_; }

  // A closed simple polygon of either orientation.
  void FillPolygon(std::span<const Vector2> outline, SDL_Color color);
  void FillCircle(Vector2 centre, float radius, SDL_Color color);
  void FillRect(float x, float y, float w, float h,
                SDL_Color color);  // no rim: pixel-aligned fills
  // A fan from a centre to a closed rim, colours blended between them (soft glows).
  void FillGradientFan(Vector2 centre, std::span<const Vector2> rim, SDL_Color inner,
                       SDL_Color outer);

  // A band along the points with round caps and round corners; widths and colours are
  // given per point (the band interpolates between them).
  void StrokePolyline(std::span<const Vector2> points, std::span<const float> widths,
                      std::span<const SDL_Color> colors, bool closed);
  void StrokePolyline(std::span<const Vector2> points, float width, SDL_Color color, bool closed);

  // A textured quad: corners and texture coordinates in the order top-left, top-right,
  // bottom-right, bottom-left; the colour modulates the texture.
  void TexturedQuad(const TargetTexture* texture, const Vector2 corners[4], const Vector2 uv[4],
                    SDL_Color color, bool feathered);

  // Untextured triangles kept for later frames (a finished stroke's band, or one that
  // grows): vertices in the target pixels they were made for; the solid triangles, then
  // the feathered rim drawn after them.
  struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices, rim;
    uint64_t serial = 0;   // the same mesh (the GL path's key)
    uint64_t version = 0;  // new whenever the triangles change
    // How much of each list the last change left as the version before had it.
    struct Kept {
      size_t vertices = 0, indices = 0, rim = 0;
    } kept;
  };
  // A kept mesh, moved by a rigid map (rotation and offset) from where it was made. Kept
  // meshes are copied into the list, or, where the target keeps them on the GPU, drawn
  // from there with the move (the mesh must then live until the list is flushed).
  void AddMesh(const Mesh& mesh, const Affine2& move);
  void SetKeepMeshes(bool keep) { keepMeshes_ = keep; }

  // Submits everything collected and empties the list.
  void Flush(RenderTarget& target);
  void Clear();

  // What was collected, in drawing order: runs of triangles of one texture (null for
  // none) in the list, and kept meshes.
  struct Batch {
    const TargetTexture* texture = nullptr;
    size_t firstIndex = 0;
    size_t indexCount = 0;
    const Mesh* mesh = nullptr;
    Affine2 move;
  };
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

  size_t vertexCount() const { return vertices_.size(); }
  size_t triangleCount() const { return (indices_.size() + keptIndices_) / 3; }

  // Points on an arc, enough for the radius in pixels to look round.
  static int SegmentsFor(float radiusPixels, float angleRadians);

 private:
  int AddVertex(Vector2 p, SDL_Color c, Vector2 uv = {0, 0});
  void AddTriangle(int a, int b, int c);
  // A mesh's triangles copied into the list, moved (null: where they are).
  void Append(const Mesh& mesh, const Affine2* move);
  void UseTexture(const TargetTexture* texture);
  // A rim from the closed outline (counter-clockwise in screen terms) outward.
  void Rim(std::span<const Vector2> outline);

  float feather_ = 1.0f;
  bool keepMeshes_ = false;
  size_t keptIndices_ = 0;  // in kept meshes drawn from the GPU
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Batch> batches_;
};

}  // namespace engine
