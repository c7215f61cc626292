// The decomposition's band path: a stroke outline as quads between paired points, merged
// into runs (see polygon_decomposition.hpp); BandDecomposer keeps them between calls.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "engine/physics/detail/polygon_common.hpp"

namespace engine::geometry {

using namespace detail;

void BandDecomposer::Clear() {
  pairs_.clear();
  quads_.clear();
  quad_pieces_.clear();
  pieces_.clear();
  piece_start_.clear();
  piece_end_.clear();
  piece_dep_.clear();
  band_path_ = false;
  band_thickness_ = 0;
  band_across_.clear();
  band_along_.clear();
  band_dir_.clear();
  main_ = 0;
}

void BandDecomposer::DecomposeQuad(std::size_t q) {
  // In outline order the quad runs A -> B (one side, toward the middle), B -> C (pair q),
  // C -> D (the other side, outward), D -> A (pair q+1).
  const Vector2 a = pairs_[q + 1].a, b = pairs_[q].a, c = pairs_[q].b, d = pairs_[q + 1].b;
  QuadResult& r = quads_[q];
  r = QuadResult{};
  const double t1 = Orient(a, b, c), t2 = Orient(a, c, d), t3 = Orient(b, c, d),
               t4 = Orient(b, d, a);
  r.signed_area = t1 + t2;
  auto emit = [&](std::initializer_list<Vector2> vertices, double turn, bool lobe) {
    const int sign = Sign(turn);
    if (sign == 0) return;
    Polygon& slot = quad_pieces_[2 * q + static_cast<std::size_t>(r.count)];
    slot.assign(vertices.begin(), vertices.end());
    if (!FinishPiece(slot, sign)) return;
    r.sign[r.count] = static_cast<signed char>(sign);
    r.lobe[r.count] = lobe;
    ++r.count;
  };
  if (SameTurn(t1, t2) && SameTurn(t3, t4)) {
    emit({a, b, c, d}, t1 + t2, false);
  } else if (SameTurn(t1, t2)) {
    emit({a, b, c}, t1, false);
    emit({a, c, d}, t2, false);
  } else if (SameTurn(t3, t4)) {
    emit({b, c, d}, t3, false);
    emit({b, d, a}, t4, false);
  } else if (Sign(t1) == Sign(t3)) {
    // The sides A-B and C-D cross: a fold, lobes on either side of the crossing.
    const double s = t2 / (t2 - t3);
    const Vector2 x(static_cast<float>(a.x + (double(b.x) - a.x) * s),
                    static_cast<float>(a.y + (double(b.y) - a.y) * s));
    emit({x, b, c}, t1, true);
    emit({x, d, a}, t2, true);
  } else {
    // The pairs B-C and D-A cross.
    const double s = t4 / (t4 - t2);
    const Vector2 x(static_cast<float>(b.x + (double(c.x) - b.x) * s),
                    static_cast<float>(b.y + (double(c.y) - b.y) * s));
    emit({a, b, x}, t1, true);
    emit({x, c, d}, t3, true);
  }
}

namespace {

// True when the pairs look like the drawing manager's stroke outline: every rung square to the
// centre line through the pairs' midpoints, and the rung lengths (the band's width) changing
// linearly from the first pair to the last.
bool StrokeLike(const std::vector<Vector2>& mids, const std::vector<Vector2>& rungs) {
  const std::size_t n = mids.size();
  if (n < 2) return true;
  std::vector<double> lengths(n);
  double longest = 0;
  for (std::size_t i = 0; i < n; ++i) {
    lengths[i] = std::sqrt(Sq(double(rungs[i].x)) + Sq(double(rungs[i].y)));
    longest = std::max(longest, lengths[i]);
  }
  const double width_tolerance = 1e-3 * longest + 1e-5;
  for (std::size_t i = 0; i < n; ++i) {
    const double expected = lengths[0] + (lengths[n - 1] - lengths[0]) * static_cast<double>(i) /
                                             static_cast<double>(n - 1);
    if (std::fabs(lengths[i] - expected) > width_tolerance) return false;
    const Vector2 seg = i + 1 < n ? mids[i + 1] - mids[i] : mids[i] - mids[i - 1];
    const double sl = std::sqrt(Sq(double(seg.x)) + Sq(double(seg.y)));
    if (lengths[i] < 1e-4 || sl < 1e-4) continue;
    const double dot = double(rungs[i].x) * seg.x + double(rungs[i].y) * seg.y;
    if (std::fabs(dot) > 0.01 * lengths[i] * sl) return false;
  }
  return true;
}

}  // namespace

bool BandDecomposer::AssembleBandPieces(std::size_t first_changed_quad,
                                        std::size_t* first_changed_piece) {
  double total = 0;
  for (const QuadResult& r : quads_) total += r.signed_area;
  const int main = Sign(total);
  bool folds = false;
  for (const QuadResult& r : quads_) {
    for (int k = 0; k < r.count; ++k) {
      if (r.sign[k] == main) continue;
      if (!r.lobe[k] || main == 0) return false;
      folds = true;
    }
  }
  if (folds) {
    if (!even_) return false;
    std::vector<Vector2> mids(pairs_.size()), rungs(pairs_.size());
    for (std::size_t i = 0; i < pairs_.size(); ++i) {
      mids[i] = (pairs_[i].a + pairs_[i].b) * 0.5f;
      rungs[i] = pairs_[i].b - pairs_[i].a;
    }
    if (!StrokeLike(mids, rungs)) return false;
  }
  std::size_t keep = 0, restart = 0;
  if (band_path_ && main == main_) {
    keep = static_cast<std::size_t>(
        std::lower_bound(piece_dep_.begin(), piece_dep_.end(), first_changed_quad) -
        piece_dep_.begin());
    restart = keep > 0 ? piece_end_[keep - 1] : 0;
  }
  main_ = main;
  // Overwrite in place: the piece vectors keep their storage from call to call.
  std::size_t at = keep;
  auto emit = [&](const Polygon& src, std::size_t start, std::size_t end, std::size_t dep) {
    if (at == pieces_.size()) pieces_.emplace_back();
    pieces_[at].assign(src.begin(), src.end());
    piece_start_.resize(at + 1);
    piece_end_.resize(at + 1);
    piece_dep_.resize(at + 1);
    piece_start_[at] = start;
    piece_end_[at] = end;
    piece_dep_[at] = dep;
    ++at;
  };
  auto emit_quad = [&](std::size_t q, std::size_t dep) {
    for (int k = 0; k < quads_[q].count; ++k)
      emit(quad_pieces_[2 * q + static_cast<std::size_t>(k)], q, q + 1, dep);
  };
  const std::size_t n = quads_.size();
  std::size_t q = restart;
  while (q < n) {
    if (!Mergeable(q, main)) {
      emit_quad(q, q);
      ++q;
      continue;
    }
    // The run [q, e) grows while its quads still make one valid piece.
    std::size_t e = q + 1, dep = n;
    for (;;) {
      if (e - q >= static_cast<std::size_t>(kMaxQuadsPerPiece)) {
        dep = e - 1;
        break;
      }
      if (e >= n) {
        dep = n;
        break;
      }
      if (!Mergeable(e, main) || !MergeRun(q, e + 1, main, scratch_candidate_)) {
        dep = e;
        break;
      }
      scratch_merged_.swap(scratch_candidate_);
      ++e;
    }
    if (e == q + 1)
      emit_quad(q, dep);
    else
      emit(scratch_merged_, q, e, dep);
    q = e;
  }
  pieces_.resize(at);
  piece_start_.resize(at);
  piece_end_.resize(at);
  piece_dep_.resize(at);
  *first_changed_piece = keep;
  return true;
}

bool BandDecomposer::Mergeable(std::size_t q, int main) const {
  const QuadResult& r = quads_[q];
  if (r.count == 0) return false;
  for (int k = 0; k < r.count; ++k)
    if (r.lobe[k] || r.sign[k] != main) return false;
  return true;
}

namespace {

// Appends the thinned side `chain` of a merged piece (counter-clockwise order, the piece on
// its left) to `out`. The first and last points lie on the run's end rungs, whose other ends
// are `partner0` and `partnerK`. Either one straight edge just inside the chain (its ends slid
// along the rungs), when the chain stays within `depth` of it, or the chain with the points
// dropped that lie outside the chord of their kept neighbours and within `depth` of it.
// False when neither fits in `room` vertices.
bool AppendThinnedSide(const std::vector<Vector2>& chain, Vector2 partner0, Vector2 partnerK,
                       double depth, std::size_t room, std::vector<Vector2>& out) {
  const std::size_t k = chain.size() - 1;
  const Vector2 c0 = chain.front(), ck = chain.back();
  const double dx = double(ck.x) - c0.x, dy = double(ck.y) - c0.y;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length >= kMinPieceVertexDistance) || room < 2) return false;
  const double nx = -dy / length, ny = dx / length;  // toward the piece
  double inside = 0, outside = 0;
  for (Vector2 c : chain) {
    const double d = (double(c.x) - c0.x) * nx + (double(c.y) - c0.y) * ny;
    inside = std::max(inside, d);
    outside = std::max(outside, -d);
  }
  if (inside + outside <= depth) {
    // Both ends slide along their rungs until the edge clears every point of the chain.
    auto slide = [&](Vector2 c, Vector2 partner, Vector2& at) {
      if (inside == 0) {
        at = c;
        return true;
      }
      const double toward = (double(partner.x) - c.x) * nx + (double(partner.y) - c.y) * ny;
      if (!(toward > 0)) return false;
      const double t = inside / toward;
      if (!(t <= 0.25)) return false;
      at = Vector2(static_cast<float>(c.x + t * (double(partner.x) - c.x)),
                   static_cast<float>(c.y + t * (double(partner.y) - c.y)));
      return true;
    };
    Vector2 first, last;
    if (slide(c0, partner0, first) && slide(ck, partnerK, last)) {
      out.push_back(first);
      out.push_back(last);
      return true;
    }
  }
  // Outside the chord c_p -> c_j (right of it) and within `depth`: the chord cuts off only a
  // sliver of the band.
  auto droppable = [&](std::size_t p, std::size_t j) {
    const Vector2 a = chain[p], b = chain[j];
    const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
    const double el = std::sqrt(ex * ex + ey * ey);
    if (!(el >= kMinPieceVertexDistance)) return false;
    for (std::size_t i = p + 1; i < j; ++i) {
      const double d = (ex * (double(chain[i].y) - a.y) - ey * (double(chain[i].x) - a.x)) / el;
      if (d > 0 || -d > depth) return false;
    }
    return true;
  };
  const std::size_t before = out.size();
  out.push_back(c0);
  std::size_t p = 0;
  while (p < k) {
    std::size_t j = p + 1;
    while (j < k && droppable(p, j + 1)) ++j;
    out.push_back(chain[j]);
    if (out.size() - before > room) return false;
    p = j;
  }
  return true;
}

}  // namespace

bool BandDecomposer::MergeRun(std::size_t s, std::size_t e, int main, std::vector<Vector2>& out) {
  // Counter-clockwise: side one from pair e back to pair s, then side two from s out to e.
  auto one = [&](std::size_t i) { return main > 0 ? pairs_[i].a : pairs_[i].b; };
  auto two = [&](std::size_t i) { return main > 0 ? pairs_[i].b : pairs_[i].a; };
  const double rung_s = Vector2::Distance(pairs_[s].a, pairs_[s].b);
  const double rung_e = Vector2::Distance(pairs_[e].a, pairs_[e].b);
  const double depth = std::min<double>(kMaxThinningDepth, 0.2 * std::min(rung_s, rung_e));
  if (!(depth > 0)) return false;
  out.clear();
  scratch_chain_.clear();
  for (std::size_t i = e + 1; i-- > s;) scratch_chain_.push_back(one(i));
  if (!AppendThinnedSide(scratch_chain_, two(e), two(s), depth,
                         static_cast<std::size_t>(kMaxPieceVertices) - 2, out))
    return false;
  scratch_chain_.clear();
  for (std::size_t i = s; i <= e; ++i) scratch_chain_.push_back(two(i));
  if (!AppendThinnedSide(scratch_chain_, one(s), one(e), depth,
                         static_cast<std::size_t>(kMaxPieceVertices) - out.size(), out))
    return false;
  return IsValidBox2DPiece(out);
}

// The least of the band's length along its centre line and of each rung's reach square to
// the step of the centre line that starts at it (the last rung: the step that ends at it), as
// the drawing manager builds a stroke's rungs. Kept as running values over the quads, so that
// only the quads from the first changed one are measured again.
void BandDecomposer::UpdateBandThickness(std::size_t first_changed_quad) {
  const std::size_t quad_count = pairs_.size() > 0 ? pairs_.size() - 1 : 0;
  band_across_.resize(quad_count);
  band_along_.resize(quad_count);
  band_dir_.resize(quad_count);
  for (std::size_t q = first_changed_quad; q < quad_count; ++q) {
    const Vector2 rung = pairs_[q].b - pairs_[q].a;
    const Vector2 next = pairs_[q + 1].b - pairs_[q + 1].a;
    const Vector2 step = (pairs_[q + 1].a + next * 0.5f) - (pairs_[q].a + rung * 0.5f);
    const float length = step.Magnitude();
    float across = q > 0 ? band_across_[q - 1] : std::numeric_limits<float>::infinity();
    double along = q > 0 ? band_along_[q - 1] : 0;
    Vector2 dir = q > 0 ? band_dir_[q - 1] : Vector2{};
    if (length > 0) {
      dir = step / length;
      along += length;
      across = std::min(across, std::fabs(Vector2::Cross(dir, rung)));
    }
    band_across_[q] = across;
    band_along_[q] = along;
    band_dir_[q] = dir;
  }
  if (quad_count == 0 || !(band_along_.back() > 0)) {
    band_thickness_ = 0;
    return;
  }
  const Vector2 last = pairs_.back().b - pairs_.back().a, dir = band_dir_.back();
  band_thickness_ = std::min({band_across_.back(), std::fabs(Vector2::Cross(dir, last)),
                              static_cast<float>(band_along_.back())});
}

std::size_t BandDecomposer::Update(const std::vector<Vector2>& outline) {
  scratch_points_.clear();
  for (Vector2 p : outline)
    if (Usable(p)) scratch_points_.push_back(p);
  const std::size_t m = scratch_points_.size();
  if (m < 3) {
    Clear();
    band_path_ = true;
    return 0;
  }
  // Pairs in stroke order: from the middle of the outline outward.
  const std::size_t lo = (m - 1) / 2, hi = m / 2;
  even_ = lo != hi;
  scratch_pairs_.clear();
  for (std::size_t i = 0; i <= lo; ++i)
    scratch_pairs_.push_back({scratch_points_[lo - i], scratch_points_[hi + i]});

  const std::size_t quad_count = scratch_pairs_.size() - 1;
  std::size_t first_changed_quad = quad_count;
  std::vector<bool> redo(quad_count, false);
  for (std::size_t q = 0; q < quad_count; ++q) {
    const bool same = q + 1 < pairs_.size() && scratch_pairs_[q] == pairs_[q] &&
                      scratch_pairs_[q + 1] == pairs_[q + 1];
    if (!same) {
      redo[q] = true;
      first_changed_quad = std::min(first_changed_quad, q);
    }
  }
  if (quad_count < quads_.size()) first_changed_quad = std::min(first_changed_quad, quad_count);
  pairs_.swap(scratch_pairs_);
  UpdateBandThickness(first_changed_quad);
  quads_.resize(quad_count);
  quad_pieces_.resize(2 * quad_count);
  for (std::size_t q = 0; q < quad_count; ++q)
    if (redo[q]) DecomposeQuad(q);

  std::size_t first_changed_piece = 0;
  if (AssembleBandPieces(first_changed_quad, &first_changed_piece)) {
    band_path_ = true;
    return first_changed_piece;
  }
  pieces_ = DecomposeGeneral(scratch_points_);
  piece_start_.clear();
  piece_end_.clear();
  piece_dep_.clear();
  band_path_ = false;
  return 0;
}

}  // namespace engine::geometry
