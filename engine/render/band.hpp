#pragma once
// A band along points (a line's smooth stroke, round caps and corners, a feathered rim) as
// triangles in a kept mesh: its solid triangles and its rim apart, the rim drawn after
// them. Built again, a band redoes only what changed: the pieces are laid out point by
// point (the point's cap or corner, then the segment leaving it), and a piece depends on
// the points up to three before its end, so a line that grew by a point at its end redoes
// its last few pieces and keeps every triangle before them where it was. The mesh says how
// much it kept, so the GL path can rewrite only its tail.
//
// Engine-internal: it speaks SDL types, so only engine sources include it.
#include <SDL.h>

#include <span>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class Band {
 public:
  // Points, widths and colours in target pixels (widths and colours per point; the band
  // interpolates between them); feather: the rim's width in pixels. False when the
  // triangles came out as they were.
  bool Build(std::span<const Vector2> points, std::span<const float> widths,
             std::span<const SDL_Color> colors, bool closed, float feather);
  const DrawList::Mesh& mesh() const { return mesh_; }
  // Forgets the triangles (the next build makes them all).
  void Reset();

 private:
  struct Point {
    Vector2 p;
    float h;  // half width
    SDL_Color c;
  };
  // Each point's offsets for the segment arriving (in) and the one leaving (out), as
  // multiples of its half width.
  struct Joint {
    Vector2 in, out;  // left offsets (the right ones are their negatives)
    bool round = false;
    float turn = 0;
  };
  // Where a point's pieces start in the mesh's lists.
  struct Start {
    size_t vertices = 0, indices = 0, rim = 0;
  };
  void TakePoints(std::span<const Vector2> points, std::span<const float> widths,
                  std::span<const SDL_Color> colors, bool closed);
  Joint MakeJoint(size_t j) const;
  bool Centred(size_t j) const;
  Vector2 Corner(size_t j, bool out, float side) const;
  bool ConvexSegment(size_t s) const;
  void Piece(size_t j);
  void Segment(size_t s);
  void Fan(Vector2 centre, float radius, Vector2 from, Vector2 to, float sweep, SDL_Color color);
  int AddVertex(Vector2 p, SDL_Color c);
  void AddTriangle(int a, int b, int c);
  void AddRimTriangle(int a, int b, int c);

  std::vector<Point> points_, next_;
  std::vector<Joint> joints_;
  std::vector<char> centred_;  // the point is a vertex of the band (a cap, wedge or split)
  std::vector<Start> starts_;
  bool closed_ = false, built_ = false;
  float feather_ = 0;
  DrawList::Mesh mesh_;
};

}  // namespace engine
