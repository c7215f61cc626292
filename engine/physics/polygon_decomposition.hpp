#pragma once
// Turns any closed point list into convex pieces that Box2D accepts, covering the region the
// list encloses under the non-zero winding rule.
//
// Two paths:
// - The band path, O(N): point j of the outline is paired with point M-1-j (M points; the
//   middle point of an odd count pairs with itself). The quads between neighbouring pairs
//   have boundaries that add up to the outline's boundary, so the outline's winding number
//   is the sum of the quads' winding numbers. Each quad becomes one convex piece, two
//   triangles (a concave quad) or two triangles of opposite turn (a bow-tie, where the band
//   folds back on itself). When every piece turns the same way their union is exactly the
//   non-zero region. Pieces turning the other way are accepted only as bow-tie lobes of a
//   stroke outline (each pair's rung square to the stroke there, as the drawing manager
//   builds it); such a lobe lies within one rung (the band's width) of the outline, which
//   bounds what the pieces may cover beyond the region.
//   Runs of neighbouring quads that turn the main way are then merged into one convex piece
//   of up to 8 vertices wherever that stays convex: along each side the run's points are
//   thinned (a straight side becomes one edge, a side bulging into the piece is replaced by
//   the straight edge just inside it), so that a piece never reaches beyond the band and
//   leaves uncovered only slivers along the sides no deeper than kMaxThinningDepth (inside
//   Box2D's polygon skin). A straight or gently curved run of many points becomes a few
//   pieces; sharp turns and folds keep their per-quad pieces.
// - The general path: the outline is resolved under the non-zero rule by the polygon
//   clipper, the result (holes included) is triangulated and the triangles are merged into
//   convex pieces of up to 8 vertices.
//
// Pieces that Box2D would reject are repaired (a vertex dropped) or dropped; Box2D's polygon
// skin (twice its linear slop) closes the hairline gaps this can leave.
#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::geometry {

// Box2D 2.4's limits, mirrored here so that this header needs no Box2D type.
inline constexpr float kBox2DLinearSlop = 0.005f;
inline constexpr int kMaxPieceVertices = 8;
// Safety margins of IsValidBox2DPiece (world units).
inline constexpr float kMinPieceVertexDistance = kBox2DLinearSlop;  // twice Box2D's weld radius
inline constexpr float kMinPieceTurnDistance = 0.5f * kBox2DLinearSlop;  // off its neighbours' line
inline constexpr float kMinPieceArea = 4e-6f;  // Box2D asserts above FLT_EPSILON (1.2e-7)
// How deep an uncovered sliver along a stroke band's side may be where merging thins the
// band's points (world units): well inside Box2D's polygon skin (twice its linear slop).
inline constexpr float kMaxThinningDepth = 0.8f * kBox2DLinearSlop;
// The most quads one merged piece spans: bounds the work of redoing a growing stroke's end.
inline constexpr int kMaxQuadsPerPiece = 64;
// Points farther than this from the origin are dropped like non-finite ones: beyond it a float
// cannot place a vertex finely enough for Box2D's welding and hull.
inline constexpr float kMaxCoordinate = 1e4f;

// True when Box2D's b2PolygonShape::Set and ComputeMass accept `piece` unchanged and with a
// margin: 3..8 finite vertices, counter-clockwise and strictly convex, no two vertices within
// kMinPieceVertexDistance, every vertex at least kMinPieceTurnDistance off the line through its
// neighbours, area at least kMinPieceArea; and a float replay of Box2D's welding, hull and
// area computations keeps every vertex.
bool IsValidBox2DPiece(const std::vector<Vector2>& piece);

// Convex pieces (3..8 vertices each, counter-clockwise, none degenerate for Box2D: area
// and edge lengths above Box2D's limits) that together cover the non-zero-winding region
// of the closed outline `outline` (implicitly closed).
std::vector<std::vector<Vector2>> DecomposePolygon(const std::vector<Vector2>& outline);

// Keeps the per-quad results of the band path between calls, so that re-decomposing an
// outline that changed only near its ends (a stroke that grew by a point) redoes only the
// quads whose pairs changed. Results equal DecomposePolygon's for the same outline.
//
// Band-path pieces come in stroke order: from the pair in the middle of the outline (a
// stroke's first point) outward; a piece depends only on the pairs of the quads it spans and
// of the quad after them (which decided where its run ended). A stroke outline that grows by
// one point (one vertex added at each end) therefore keeps its earlier pieces and changes
// only the last few, and redoing them costs at most kMaxQuadsPerPiece quads.
class BandDecomposer {
 public:
  // Decomposes `outline`; returns the index of the first piece that differs from the previous
  // call's pieces (pieces before it are unchanged, value for value). Equals the piece count
  // when nothing changed.
  std::size_t Update(const std::vector<Vector2>& outline);
  const std::vector<std::vector<Vector2>>& Pieces() const { return pieces_; }
  // Whether the last Update used the band path (false: the general path).
  bool UsedBandPath() const { return band_path_; }
  // Band path: how thin the band is at its thinnest, the least of its length along the centre
  // line (through the rungs' midpoints) and of each rung's reach square to the centre line's
  // step from it (a stroke's width). Passing through the pieces means crossing the band,
  // however thin a single piece is (a fold's triangle, a thinned corner). 0 on the general
  // path.
  float BandThickness() const { return band_path_ ? band_thickness_ : 0; }
  void Clear();

 private:
  struct QuadResult {
    int count = 0;             // pieces of this quad (0..2)
    int first = 0;             // index of its first piece in the quad piece store
    signed char sign[2] = {};  // turn of each piece before it was made counter-clockwise
    bool lobe[2] = {};         // piece is a bow-tie lobe
    double signed_area = 0;    // twice the quad's signed area
  };
  struct Pair {
    Vector2 a, b;
    bool operator==(const Pair&) const = default;
  };

  void DecomposeQuad(std::size_t q);
  bool AssembleBandPieces(std::size_t first_changed_quad, std::size_t* first_changed_piece);
  // Whether quad q may be part of a merged run: pieces that turn the main way, no lobe.
  bool Mergeable(std::size_t q, int main) const;
  // The merged piece over pairs s..e (e >= s + 2), counter-clockwise; false when the run
  // cannot be one valid piece.
  bool MergeRun(std::size_t s, std::size_t e, int main, std::vector<Vector2>& out);

  std::vector<Pair> pairs_;                        // stroke order, from the middle outward
  std::vector<QuadResult> quads_;                  // quad q lies between pairs q and q+1
  std::vector<std::vector<Vector2>> quad_pieces_;  // two slots per quad
  std::vector<std::vector<Vector2>> pieces_;
  // Band path, for each piece: the first quad of its run, the quad after its run, and the
  // last quad it depends on (the quad count when its run reached the last quad).
  std::vector<std::size_t> piece_start_, piece_end_, piece_dep_;
  std::vector<Vector2> scratch_chain_, scratch_candidate_, scratch_merged_;
  int main_ = 0;  // the turn of the band the pieces were assembled for
  std::vector<Pair> scratch_pairs_;
  std::vector<Vector2> scratch_points_;
  bool band_path_ = false;
  float band_thickness_ = 0;
  bool even_ = false;  // an even point count: no pair of a point with itself
};

}  // namespace engine::geometry
