// Property tests of the polygon decomposition behind the polygon collider: every piece is
// accepted by a real b2PolygonShape, the pieces cover exactly the outline's non-zero region
// (beyond it only where a stroke band folds back, and there within the band's width), on
// random and adversarial point lists, with fixed seeds.
#include "engine/physics/polygon_decomposition.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

using engine::Vector2;
using engine::geometry::BandDecomposer;
using engine::geometry::DecomposePolygon;
using engine::geometry::IsValidBox2DPiece;
using Polygon = std::vector<Vector2>;

namespace {

// Turns centre lines, hand-written point lists and random lists into outlines, decomposes them and
// checks the pieces in two independent ways. ExpectBox2DAccepts hands each piece to Box2D itself,
// while ExpectCovers throws sample points and compares the pieces with a winding number computed
// here. ExpectSound runs both on the free function; several band tests drive a BandDecomposer
// directly, because they also need its path, piece count, thickness or incremental result. All
// random input flows from fixed seeds through one generator per sequence, so an extra draw or a
// reordered case changes everything generated after it.
constexpr float kPi = 3.14159265358979f;
// Box2D's polygon skin closes gaps up to this wide; pieces too thin for Box2D may leave them.
constexpr double kSkin = engine::geometry::kBox2DLinearSlop;

// Reproducible numbers from a seed, independent of the standard library's distributions.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Keeps the top 24 bits of the draw and scales them by 2^-24, so the fraction is exact in a
  // float and stays below 1. With lo = -2 and hi = 2, a kept value of 8388608 is one half and
  // gives 0. Rounding of the final sum can still reach hi.
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
  }
  // Both ends are included: Int(2, 120) takes the draw modulo 119 and yields 2 to 120. hi must not
  // be below lo, since hi = lo - 1 would make the modulus zero.
  int Int(int lo, int hi) {
    return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1));
  }

 private:
  std::mt19937 engine_;
};

// The stroke outline the drawing manager builds: L(N-1)..L0, R0..R(N-1).
Polygon StrokeOutline(const Polygon& p, float width_start, float width_end) {
  const std::size_t n = p.size();
  Polygon out;
  // Lives outside the loop because the last point has no following segment and reuses the angle of
  // the one before it. A single point keeps angle 0.
  float angle = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // The direction points backwards, from the next point to this one, and is then turned by 90
    // degrees. For a stroke running along +x it is 180 + 90 = 270 degrees, so the normal is (0,
    // -1) and the plus side lies to the right of travel.
    if (i + 1 < n) angle = std::atan2(p[i].y - p[i + 1].y, p[i].x - p[i + 1].x) + kPi / 2;
    const Vector2 normal(std::cos(angle), std::sin(angle));
    const float t =
        n > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(n - 1), 0.0f, 1.0f) : 0;
    const float w = width_start + (width_end - width_start) * t;
    out.push_back(p[i] + normal * (w / 2));
    // Inserting at the front reverses the left side while the right side grows at the back. Point
    // i ends up at index n-1-i on the left and n+i on the right, and a simple stroke comes out
    // counter-clockwise.
    out.insert(out.begin(), p[i] - normal * (w / 2));
  }
  return out;
}

// Drops finite points beyond kMaxCoordinate as well as NaN and infinity. The order of the rest is
// kept, so the neighbours of a dropped point become joined by an edge.
Polygon Finite(const Polygon& outline) {
  Polygon out;
  for (Vector2 v : outline)
    if (std::isfinite(v.x) && std::isfinite(v.y) &&
        std::fabs(v.x) <= engine::geometry::kMaxCoordinate &&
        std::fabs(v.y) <= engine::geometry::kMaxCoordinate)
      out.push_back(v);
  return out;
}

// Counts signed edge crossings of a ray going right from the point: upward edges add one, downward
// edges subtract one. For Square(1) and the origin only the right edge counts: it rises and side
// is 2, so the result is 1. A clockwise square gives -1, which is why callers compare with zero
// instead of testing the sign.
int Winding(const Polygon& poly, double px, double py) {
  int w = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const double ax = poly[i].x, ay = poly[i].y, bx = poly[(i + 1) % n].x, by = poly[(i + 1) % n].y;
    const double side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
    // One end of the height range is included and the other is not, so a ray through a vertex does
    // not count a passing outline twice, and horizontal edges count for nothing.
    if (ay <= py) {
      if (by > py && side > 0) ++w;
    } else if (by <= py && side < 0) {
      --w;
    }
  }
  return w;
}

double SegmentDistance(double px, double py, Vector2 a, Vector2 b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double len2 = dx * dx + dy * dy;
  // Repeated outline points make zero-length edges; t = 0 then measures to the point itself
  // instead of dividing by zero.
  double t = len2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Measures to the boundary, not to the filled area, so a point deep inside also gets a positive
// distance. For a point already known to lie outside a piece it is the distance to that piece.
double RingDistance(const Polygon& poly, double px, double py) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0, n = poly.size(); i < n; ++i)
    d = std::min(d, SegmentDistance(px, py, poly[i], poly[(i + 1) % n]));
  return d;
}

// Works only for convex, counter-clockwise pieces: the point must not lie to the right of any
// edge. The small negative bound counts points on an edge as inside, so seams between neighbouring
// pieces do not show up as gaps.
bool InsidePiece(const Polygon& piece, double px, double py) {
  for (std::size_t i = 0, n = piece.size(); i < n; ++i) {
    const Vector2 a = piece[i], b = piece[(i + 1) % n];
    if ((double(b.x) - a.x) * (py - a.y) - (px - a.x) * (double(b.y) - a.y) < -1e-9) return false;
  }
  return true;
}

// Every piece through the real Box2D: Set (welding, hull) and ComputeMass must accept it
// whole. With Debian's assert-enabled Box2D a rejected piece aborts the test program.
void ExpectBox2DAccepts(const std::vector<Polygon>& pieces) {
  for (const Polygon& piece : pieces) {
    // Comes before Set so that a bad piece fails the test here rather than inside Box2D. The
    // ASSERT macros leave only this helper; the calling test carries on with its coverage check.
    ASSERT_TRUE(IsValidBox2DPiece(piece));
    ASSERT_GE(piece.size(), 3u);
    ASSERT_LE(piece.size(), 8u);
    std::vector<b2Vec2> vs;
    for (Vector2 v : piece) vs.emplace_back(v.x, v.y);
    b2PolygonShape shape;
    shape.Set(vs.data(), static_cast<int32>(vs.size()));
    // Set may weld close vertices and keeps only the hull, so a smaller count means that Box2D
    // dropped a vertex and collides with a different shape than the decomposer produced.
    ASSERT_EQ(shape.m_count, static_cast<int32>(piece.size()));
    b2MassData mass;
    shape.ComputeMass(&mass, 1.0f);
    ASSERT_GT(mass.mass, 0.0f);
  }
}

// Tolerance, effort and seed of one coverage check. The defaults allow no reach beyond the region
// except rounding.
struct Check {
  // > 0 for stroke bands: how far the pieces may reach beyond the region where the band folds.
  double fold_allowance = 0;
  // Each sample may be tested against every piece, so cases with long lists lower this number to
  // keep the run short.
  int samples = 6000;
  std::uint32_t seed = 1;
};

// Samples points around the outline and checks coverage both ways against an independently
// computed non-zero winding number.
void ExpectCovers(const Polygon& outline, const std::vector<Polygon>& pieces, const Check& check) {
  const Polygon ring = Finite(outline);
  // Fewer than three usable points enclose nothing, so any piece is an error. Returning here also
  // protects the read of ring[0] below.
  if (ring.size() < 3) {
    EXPECT_TRUE(pieces.empty());
    return;
  }
  double x0 = ring[0].x, x1 = x0, y0 = ring[0].y, y1 = y0;
  for (Vector2 v : ring) {
    x0 = std::min<double>(x0, v.x), x1 = std::max<double>(x1, v.x);
    y0 = std::min<double>(y0, v.y), y1 = std::max<double>(y1, v.y);
  }
  // Widens the sampled box so that points outside the outline are tried too, which is what exposes
  // excess. Square(1) gets 0.05 * 2 + 0.001 = 0.101 on each side; the fixed part keeps the box
  // from collapsing for tiny outlines.
  const double margin = 0.05 * std::max(x1 - x0, y1 - y0) + 1e-3;
  x0 -= margin, x1 += margin, y0 -= margin, y1 += margin;
  // Point tolerance for float rounding of the outline's own vertices and crossings.
  const double exact =
      1e-5 * (1 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));

  Random random(check.seed);
  int missing = 0, excess = 0;
  std::string first;
  for (int s = 0; s < check.samples; ++s) {
    const double px = random.Uniform(static_cast<float>(x0), static_cast<float>(x1));
    const double py = random.Uniform(static_cast<float>(y0), static_cast<float>(y1));
    const bool enclosed = Winding(ring, px, py) != 0;
    bool covered = false;
    for (const Polygon& piece : pieces)
      if (InsidePiece(piece, px, py)) {
        covered = true;
        break;
      }
    // Most of the cost is saved here: distances are computed only for points where the region and
    // the pieces disagree.
    if (enclosed == covered) continue;
    const double d = RingDistance(ring, px, py);
    if (enclosed) {
      double to_piece = std::numeric_limits<double>::infinity();
      for (const Polygon& piece : pieces)
        to_piece = std::min(to_piece, RingDistance(piece, px, py));
      // A gap is forgiven when the point is within the skin of the outline or of some piece, since
      // thin leftovers there may be left out.
      if (d <= kSkin || to_piece <= kSkin) continue;
      ++missing;
    } else {
      // Excess is judged by distance to the outline alone: rounding is always forgiven, and the
      // fold allowance applies only when the caller set one.
      if (d <= exact || (check.fold_allowance > 0 && d <= check.fold_allowance)) continue;
      ++excess;
    }
    // Only the first mismatch is described, while the counts go on. Both expectations below print
    // this same text, so its first word tells which kind it was.
    if (first.empty())
      first = (enclosed ? "uncovered " : "excess ") + std::to_string(px) + "," +
              std::to_string(py) + " at distance " + std::to_string(d);
  }
  EXPECT_EQ(missing, 0) << first;
  EXPECT_EQ(excess, 0) << first;
}

void ExpectSound(const Polygon& outline, const Check& check) {
  const auto pieces = DecomposePolygon(outline);
  ExpectBox2DAccepts(pieces);
  ExpectCovers(outline, pieces, check);
}

// Includes both end angles, so count points make count - 1 steps and count must be at least 2. A
// whole turn of 2 pi brings the last point back onto the first; to below from runs clockwise.
Polygon Arc(Vector2 centre, float radius, float from, float to, int count) {
  Polygon p;
  for (int i = 0; i < count; ++i) {
    const float a = from + (to - from) * static_cast<float>(i) / static_cast<float>(count - 1);
    p.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
  }
  return p;
}

// A pointer path sampled like the drawing manager does: a new point once the pointer is
// farther than 0.1 from the last one.
Polygon RandomStroke(Random& random, int count, float max_turn) {
  Polygon p{{random.Uniform(-2, 2), random.Uniform(-2, 2)}};
  float heading = random.Uniform(-kPi, kPi);
  for (int i = 1; i < count; ++i) {
    // The heading accumulates, so max_turn limits the bend between two neighbouring steps and not
    // the total. A limit of pi allows complete reversals.
    heading += random.Uniform(-max_turn, max_turn);
    const float step = random.Uniform(0.101f, 0.25f);
    p.push_back(p.back() + Vector2(std::cos(heading), std::sin(heading)) * step);
  }
  return p;
}

struct BandCase {
  std::string name;
  Polygon centre;
  float width_start, width_end;
  bool loop_hole_at_origin = false;  // a closed loop around the origin: the origin stays empty
};

std::vector<BandCase> BandCases() {
  std::vector<BandCase> cases;
  Polygon line;
  for (int i = 0; i < 40; ++i) line.emplace_back(0.12f * static_cast<float>(i), 0);
  cases.push_back({"straight", line, 0.2f, 0.2f});
  // At zero width the left and right points of that end coincide, which puts a repeated vertex
  // into the outline.
  cases.push_back({"widening from a point", line, 0.0f, 0.3f});
  cases.push_back({"narrowing to a point", line, 0.3f, 0.0f});
  // An inside point is at most 0.002 from an edge, which puts it within the skin tolerance: such a
  // band may lose area, but the pieces it does yield must still be valid.
  cases.push_back({"hairline", line, 0.004f, 0.004f});
  cases.push_back({"two points", {{0, 0}, {0.5f, 0.1f}}, 0.2f, 0.2f});
  // The arc overshoots a full turn by 0.3 radians so that the ends overlap and close the ring. The
  // overlap is wound twice and the inside, about 0.9 in radius, must stay open.
  cases.push_back({"closed loop", Arc({0, 0}, 1.0f, 0, 2 * kPi + 0.3f, 70), 0.2f, 0.2f, true});
  // Half the width, 0.15, exceeds the radius of 0.12, so the inner side passes beyond the centre
  // and the band folds all the way round.
  cases.push_back(
      {"tight loop wider than its radius", Arc({0, 0}, 0.12f, 0, 2 * kPi, 9), 0.3f, 0.3f});
  {
    Polygon spiral;
    // The radius grows by 0.04 per radian, about 0.25 per turn, which is roughly the final width:
    // the outer turns run close beside each other.
    for (int i = 0; i < 200; ++i) {
      const float a = 0.12f * static_cast<float>(i);
      spiral.emplace_back((0.3f + 0.04f * a) * std::cos(a), (0.3f + 0.04f * a) * std::sin(a));
    }
    cases.push_back({"spiral", spiral, 0.1f, 0.25f});
  }
  {
    Polygon eight;
    for (int i = 0; i <= 80; ++i) {
      const float t = 2 * kPi * static_cast<float>(i) / 80;
      eight.emplace_back(1.5f * std::sin(t), 0.8f * std::sin(t) * std::cos(t));
    }
    cases.push_back({"figure eight", eight, 0.15f, 0.15f});
  }
  {
    Polygon back;
    for (int i = 0; i < 10; ++i) back.emplace_back(0.15f * static_cast<float>(i), 0);
    // Starts at 8 so that the turning point at index 9 is not repeated; the return leg therefore
    // begins at index 10, which the shifted copy below relies on.
    for (int i = 8; i >= 0; --i) back.emplace_back(0.15f * static_cast<float>(i), 0);
    cases.push_back({"reversal onto itself", back, 0.2f, 0.2f});
    Polygon offset = back;
    for (std::size_t i = 10; i < offset.size(); ++i) offset[i].y = 0.05f;
    cases.push_back({"reversal beside itself", offset, 0.2f, 0.3f});
  }
  {
    Polygon zig;
    for (int i = 0; i < 30; ++i)
      zig.emplace_back(0.02f * static_cast<float>(i), (i % 2) ? 0.4f : 0.0f);
    cases.push_back({"zigzag of sharp reversals", zig, 0.12f, 0.12f});
    Polygon square_turns;
    const Vector2 dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    square_turns.emplace_back(0, 0);
    // Two steps per direction trace a square of side 0.22, three times round in 24 steps. The
    // stroke is 0.35 wide, more than the whole square.
    for (int i = 0; i < 24; ++i)
      square_turns.push_back(square_turns.back() + dirs[(i / 2) % 4] * 0.11f);
    cases.push_back({"right-angle turns wider than the steps", square_turns, 0.35f, 0.35f});
  }
  Random random(20240611);
  for (int i = 0; i < 40; ++i) {
    // Of each four strokes one may turn by anything up to a full reversal, one by up to 2.5
    // radians, and two bend mildly.
    const float max_turn = (i % 4 == 0) ? kPi : (i % 4 == 1 ? 2.5f : 0.6f);
    const float w0 = random.Uniform(0, 0.4f), w1 = random.Uniform(0.02f, 0.4f);
    cases.push_back({"random stroke " + std::to_string(i),
                     RandomStroke(random, random.Int(2, 120), max_turn), w0, w1});
  }
  return cases;
}

TEST(PolygonDecomposition, StrokeBandsAreCoveredWithinTheirWidth) {
  // Each case takes the next seed, so a case inserted in the middle of the list moves the sample
  // points of all later ones.
  std::uint32_t seed = 7;
  for (const BandCase& c : BandCases()) {
    SCOPED_TRACE(c.name);
    const Polygon outline = StrokeOutline(c.centre, c.width_start, c.width_end);
    Check check;
    // Where a band folds back, a piece may stick out of the non-zero region, but by no more than
    // the stroke's greatest width.
    check.fold_allowance = std::max(c.width_start, c.width_end);
    check.seed = seed++;
    const auto pieces = DecomposePolygon(outline);
    ExpectBox2DAccepts(pieces);
    ExpectCovers(outline, pieces, check);
    if (c.loop_hole_at_origin) {
      for (const Polygon& piece : pieces) EXPECT_FALSE(InsidePiece(piece, 0, 0)) << "loop filled";
    }
  }
}

TEST(PolygonDecomposition, SmoothStrokesAreExactAndTakeTheBandPath) {
  // Without folds every quad turns the same way: nothing beyond the region, in O(N).
  const Polygon loop = StrokeOutline(Arc({0, 0}, 1.0f, 0, 2 * kPi + 0.5f, 80), 0.2f, 0.2f);
  Polygon eight;
  for (int i = 0; i <= 120; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 120;
    eight.emplace_back(1.5f * std::sin(t), 0.8f * std::sin(t) * std::cos(t));
  }
  for (const Polygon& outline : {loop, StrokeOutline(eight, 0.05f, 0.3f)}) {
    BandDecomposer decomposer;
    decomposer.Update(outline);
    // Coverage alone could not tell which path produced the pieces, so the path is checked
    // separately.
    EXPECT_TRUE(decomposer.UsedBandPath());
    ExpectBox2DAccepts(decomposer.Pieces());
    // The default check has no fold allowance, so any reach beyond the region other than rounding
    // fails.
    ExpectCovers(outline, decomposer.Pieces(), Check{});
  }
}

// Runs of points that stay straight or bend gently merge into few large pieces; sharp turns
// keep pieces of their own. The coverage bounds above hold for them too.
TEST(PolygonDecomposition, StraightAndGentleRunsMergeIntoFewPieces) {
  auto line = [](int count, float bend) {
    Polygon p{{0, 0}};
    float heading = 0.3f;
    for (int i = 1; i < count; ++i) {
      p.push_back(p.back() + Vector2(std::cos(heading), std::sin(heading)) * 0.11f);
      // Spreads the total bend over the joints between segments: 100 points have 99 segments and
      // 98 joints, so a 90 degree arc turns by about 0.016 radians at each. Two points have no
      // joint, and the condition avoids dividing by zero.
      heading += count > 2 ? bend / static_cast<float>(count - 2) : 0;
    }
    return p;
  };
  struct Case {
    std::string name;
    Polygon centre;
    float width_start, width_end;
    // Upper bound on the piece count. A band of 100 points has 99 segments, so every bound here
    // can only be met by merging.
    std::size_t most_pieces;
  };
  Polygon zig;
  for (int i = 0; i < 100; ++i) {
    const int leg = i / 10, at = i % 10;
    // Odd legs run backwards. Points 9 and 10 share x = 0.99 and differ only in height, so each
    // leg is joined to the next by a short step straight up.
    zig.emplace_back(0.11f * static_cast<float>(leg % 2 ? 9 - at : at),
                     0.08f * static_cast<float>(i));
  }
  const std::vector<Case> cases = {
      {"straight, 100 points", line(100, 0), 0.14f, 0.14f, 4},
      {"straight, widening", line(100, 0), 0.05f, 0.3f, 4},
      {"gentle arc, 100 points over 90 degrees", line(100, kPi / 2), 0.14f, 0.14f, 30},
      {"zig-zag of ten legs", zig, 0.14f, 0.14f, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Polygon outline = StrokeOutline(c.centre, c.width_start, c.width_end);
    BandDecomposer decomposer;
    decomposer.Update(outline);
    EXPECT_TRUE(decomposer.UsedBandPath());
    EXPECT_LE(decomposer.Pieces().size(), c.most_pieces);
    ExpectBox2DAccepts(decomposer.Pieces());
    Check check;
    check.fold_allowance = std::max(c.width_start, c.width_end);
    ExpectCovers(outline, decomposer.Pieces(), check);
  }
}

TEST(PolygonDecomposition, SharpReversalsStayOnTheBandPath) {
  Polygon back;
  for (int i = 0; i < 10; ++i) back.emplace_back(0.15f * static_cast<float>(i), 0);
  // The return leg lies 0.02 beside the first under a width of 0.2, so the band almost covers
  // itself. Only the path is checked here; similar shapes have their coverage tested among the
  // band cases.
  for (int i = 8; i >= 0; --i) back.emplace_back(0.15f * static_cast<float>(i), 0.02f);
  BandDecomposer decomposer;
  decomposer.Update(StrokeOutline(back, 0.2f, 0.2f));
  EXPECT_TRUE(decomposer.UsedBandPath());
}

// How thin a band is decides when the physics needs continuous collision: a stroke is as thin
// as its width, however thin its fold triangles are; a short band is as thin as it is long.
TEST(PolygonDecomposition, BandThicknessIsTheStrokeWidth) {
  Polygon zig;  // sharp reversals and right angles
  for (int i = 0; i < 60; ++i) {
    const int leg = i / 6, at = i % 6;
    zig.emplace_back(0.11f * static_cast<float>(leg % 2 ? 5 - at : at),
                     0.05f * static_cast<float>(i));
  }
  Random random(5);
  struct Case {
    const char* name;
    Polygon outline;
    float thickness;
  };
  // The two-point band is 0.05 long and 0.14 wide, so its length is the thickness. The two
  // rectangles are the same shape listed from different corners: pairing point 1 with 2 and 0 with
  // 3 gives rungs 0.2 long in the first and 2 long in the second, yet both must report 0.2.
  const Case cases[] = {
      {"gentle arc", StrokeOutline(Arc({0, -10}, 10, kPi / 2, kPi / 2 - 0.1f, 30), 0.14f, 0.14f),
       0.14f},
      {"zig-zag", StrokeOutline(zig, 0.14f, 0.14f), 0.14f},
      {"random", StrokeOutline(RandomStroke(random, 200, 0.8f), 0.14f, 0.14f), 0.14f},
      {"two points", StrokeOutline({{0, 0}, {0.05f, 0}}, 0.14f, 0.14f), 0.05f},
      {"rectangle, rungs across it", {{-1, -0.1f}, {1, -0.1f}, {1, 0.1f}, {-1, 0.1f}}, 0.2f},
      {"rectangle, rungs along it", {{-1, 0.1f}, {-1, -0.1f}, {1, -0.1f}, {1, 0.1f}}, 0.2f},
  };
  for (const Case& c : cases) {
    BandDecomposer decomposer;
    decomposer.Update(c.outline);
    // Stops at once, because the thickness carries no information off the band path.
    ASSERT_TRUE(decomposer.UsedBandPath()) << c.name;
    EXPECT_NEAR(decomposer.BandThickness(), c.thickness, 1e-3f) << c.name;
  }
  BandDecomposer general;
  general.Update({{0, 0}, {2, 0}, {0, 1}, {2, 1}, {1, -1}});  // crosses itself
  EXPECT_EQ(general.BandThickness(), 0) << "unknown off the band path";
}

TEST(PolygonDecomposition, LongBandsAreCovered) {
  Random random(99);
  const Polygon stroke = RandomStroke(random, 4000, 0.8f);
  const Polygon outline = StrokeOutline(stroke, 0.15f, 0.15f);
  Check check;
  // The width is constant, so the allowance is simply that width. The outline has 8000 points,
  // hence the reduced sample count.
  check.fold_allowance = 0.15;
  check.samples = 3000;
  ExpectSound(outline, check);
}

struct ListCase {
  std::string name;
  Polygon points;
};

Polygon Square(float half) {
  return {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
}

std::vector<ListCase> AdversarialLists() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<ListCase> cases = {
      {"empty", {}},
      {"one point", {{1, 1}}},
      {"two points", {{0, 0}, {1, 1}}},
      {"collinear triple", {{0, 0}, {1, 1}, {2, 2}}},
      {"one point repeated", {{1, 2}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}},
      {"tiny triangle", {{0, 0}, {0.001f, 0}, {0, 0.001f}}},
      {"square", Square(1)},
      {"clockwise square", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
      {"triangle", {{0, 0}, {2, 0}, {1, 1.5f}}},
      {"concave L", {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}},
      {"pentagram (centre wound twice)", {}},
      {"bow-tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}},
      {"square with a spike", {{-1, -1}, {1, -1}, {1, 0}, {3, 0}, {1, 0}, {1, 1}, {-1, 1}}},
      {"square with a thin spike",
       {{-1, -1}, {1, -1}, {1, 0}, {3, 0.001f}, {1, 0.002f}, {1, 1}, {-1, 1}}},
      {"non-finite points dropped",
       {{-1, -1}, {nan, 0}, {1, -1}, {inf, inf}, {1, 1}, {-inf, 2}, {-1, 1}, {0, nan}}},
      {"huge coordinates dropped",
       {{-1, -1}, {1e30f, 0}, {1, -1}, {1, 1}, {-3e38f, 1e20f}, {-1, 1}}},
      {"keyhole: square with a square hole",
       {{-2, -2},
        {2, -2},
        {2, 2},
        {-2, 2},
        {-2, -2},
        {-1, -1},
        {-1, 1},
        {1, 1},
        {1, -1},
        {-1, -1}}},
      {"circle wound twice", {}},
      {"two overlapping loops of opposite turn", {}},
      {"comb", {}},
      {"collinear runs", {}},
      {"every point repeated", {}},
  };
  // Entries left empty in the table are filled here by matching their names. Renaming one in only
  // one place leaves its list empty, and the test would still pass, because no points and no
  // pieces agree.
  for (auto& c : cases) {
    if (c.name.rfind("pentagram", 0) == 0)
      for (int i = 0; i < 5; ++i)
        c.points.emplace_back(std::cos(i * 4 * kPi / 5), std::sin(i * 4 * kPi / 5));
    if (c.name == "circle wound twice") c.points = Arc({0, 0}, 1, 0, 4 * kPi - 0.1f, 60);
    if (c.name == "two overlapping loops of opposite turn") {
      // The first loop runs counter-clockwise and the second clockwise, so where they overlap the
      // windings cancel to 0 and, apart from slivers at the joins, that area must stay empty.
      c.points = Arc({-0.5f, 0}, 1, 0, 2 * kPi - 0.1f, 30);
      for (Vector2 v : Arc({0.5f, 0}, 1, kPi, -kPi + 0.1f, 30)) c.points.push_back(v);
    }
    if (c.name == "comb") {
      // Twelve teeth, each 0.2 wide at the base and 2 high, with gaps of 0.1. The two points after
      // the loop close the spine below them.
      for (int i = 0; i < 12; ++i) {
        const float x = 0.3f * static_cast<float>(i);
        c.points.emplace_back(x, 0);
        c.points.emplace_back(x + 0.1f, 2);
        c.points.emplace_back(x + 0.2f, 0);
      }
      c.points.emplace_back(3.6f, -0.5f);
      c.points.emplace_back(0, -0.5f);
    }
    if (c.name == "collinear runs") {
      // Each side stops one step short of its corner and the next side begins there, so no corner
      // is repeated. The points in between are flat vertices, which Box2D would not accept within
      // a piece.
      for (int i = 0; i < 20; ++i) c.points.emplace_back(-1 + 0.1f * static_cast<float>(i), -1);
      for (int i = 0; i < 20; ++i) c.points.emplace_back(1, -1 + 0.1f * static_cast<float>(i));
      for (int i = 0; i < 20; ++i) c.points.emplace_back(1 - 0.1f * static_cast<float>(i), 1);
      for (int i = 0; i < 20; ++i) c.points.emplace_back(-1, 1 - 0.1f * static_cast<float>(i));
    }
    if (c.name == "every point repeated") {
      // Doubling each point gives zero-length edges around a three-quarter circle, which is then
      // closed through its centre.
      for (Vector2 v : Arc({0, 0}, 1, 0, 1.5f * kPi, 12)) {
        c.points.push_back(v);
        c.points.push_back(v);
      }
      c.points.emplace_back(0, 0);
    }
  }
  return cases;
}

TEST(PolygonDecomposition, AdversarialListsGiveSoundPieces) {
  std::uint32_t seed = 100;
  for (const ListCase& c : AdversarialLists()) {
    SCOPED_TRACE(c.name);
    Check check;
    check.seed = seed++;
    ExpectSound(c.points, check);
  }
}

TEST(PolygonDecomposition, FewOrDegeneratePointsGiveNoPieces) {
  for (const Polygon& p : std::vector<Polygon>{
           {}, {{1, 1}}, {{0, 0}, {1, 1}}, {{0, 0}, {1, 1}, {2, 2}}, {{3, 3}, {3, 3}, {3, 3}}}) {
    EXPECT_TRUE(DecomposePolygon(p).empty());
  }
}

TEST(PolygonDecomposition, KeyholeAndCrossingsFollowTheNonZeroRule) {
  const Polygon keyhole = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2},
                           {-1, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  // The outer ring runs counter-clockwise and the inner one clockwise, joined by a bridge walked
  // in both directions. The windings in the hole add up to 1 - 1 = 0, so no piece may contain the
  // origin.
  for (const Polygon& piece : DecomposePolygon(keyhole)) EXPECT_FALSE(InsidePiece(piece, 0, 0));
  Polygon pentagram;
  for (int i = 0; i < 5; ++i)
    pentagram.emplace_back(std::cos(i * 4 * kPi / 5), std::sin(i * 4 * kPi / 5));
  // The star's centre is wound twice. The non-zero rule fills it, whereas an even-odd rule would
  // leave it empty, so at least one piece must contain it.
  bool centre = false;
  for (const Polygon& piece : DecomposePolygon(pentagram))
    centre = centre || InsidePiece(piece, 0, 0);
  EXPECT_TRUE(centre);
}

TEST(PolygonDecomposition, RandomPointListsGiveSoundPieces) {
  Random random(424242);
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE("random list " + std::to_string(i));
    Polygon points;
    const int count = random.Int(3, i % 3 == 0 ? 60 : 14);
    // One list in five is tiny, where features approach Box2D's tolerances, and one in five is
    // large, where float rounding weighs more.
    const float scale = (i % 5 == 0) ? 0.05f : (i % 5 == 1 ? 40.0f : 2.0f);
    for (int k = 0; k < count; ++k) {
      Vector2 v(random.Uniform(-scale, scale), random.Uniform(-scale, scale));
      if (i % 7 == 0 && k > 0 && random.Int(0, 3) == 0) v = points.back();  // repeats
      // Repeats the previous step, so (1, 0), (2, 0) continues with (3, 0). It needs two earlier
      // points, hence k > 1; if those two coincide, the step is zero and the point is repeated
      // once more.
      if (i % 11 == 0 && k > 1 && random.Int(0, 3) == 0)                    // collinear runs
        v = points.back() + (points.back() - points[points.size() - 2]);
      points.push_back(v);
    }
    Check check;
    check.seed = static_cast<std::uint32_t>(1000 + i);
    check.samples = 3000;
    ExpectSound(points, check);
  }
}

TEST(PolygonDecomposition, RandomSelfCrossingWalksGiveSoundPieces) {
  Random random(77);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE("walk " + std::to_string(i));
    // The walk itself serves as the closed outline, without being widened into a band, so it
    // crosses itself freely. No fold allowance is given: the region must be matched to within
    // rounding and skin.
    Polygon points = RandomStroke(random, random.Int(3, 200), i % 2 ? kPi : 1.0f);
    Check check;
    check.seed = static_cast<std::uint32_t>(5000 + i);
    check.samples = 3000;
    ExpectSound(points, check);
  }
}

TEST(PolygonDecomposition, OutputIsDeterministic) {
  Random random(5);
  const Polygon outline = StrokeOutline(RandomStroke(random, 300, kPi), 0.1f, 0.3f);
  Polygon walk = RandomStroke(random, 300, kPi);
  for (const Polygon& p : {outline, walk}) {
    const auto a = DecomposePolygon(p);
    const auto b = DecomposePolygon(p);
    EXPECT_EQ(a, b);
  }
}

// Growing a stroke point by point: the incremental result always equals a fresh
// decomposition, and with a constant width only the last few pieces change.
TEST(PolygonDecomposition, GrowingStrokeChangesOnlyTheTail) {
  Random random(31);
  const Polygon stroke = RandomStroke(random, 150, 1.2f);
  // With a changing width, each added point shifts the width at the earlier ones, because it is
  // interpolated over the whole stroke. Only the constant-width run can therefore be held to a
  // short changed tail.
  for (const auto& [w0, w1] : {std::pair{0.2f, 0.2f}, std::pair{0.05f, 0.3f}}) {
    // One decomposer is kept for the whole growth, so each Update builds on the state left by the
    // shorter stroke.
    BandDecomposer decomposer;
    std::vector<Polygon> previous;
    for (std::size_t n = 2; n <= stroke.size(); ++n) {
      const Polygon outline = StrokeOutline(Polygon(stroke.begin(), stroke.begin() + n), w0, w1);
      // The returned index promises that the pieces before it are the same as after the previous
      // Update; the loop below holds it to that.
      const std::size_t first_changed = decomposer.Update(outline);
      const auto& pieces = decomposer.Pieces();
      ASSERT_EQ(pieces, DecomposePolygon(outline)) << n;
      ASSERT_LE(first_changed, pieces.size());
      for (std::size_t i = 0; i < first_changed; ++i) {
        ASSERT_EQ(pieces[i], previous[i]) << n;
      }
      // At most six old pieces may be replaced: after 20 pieces the index must be at least 14.
      // Some change is unavoidable, since the former last point had borrowed its direction and now
      // gets its own. Adding 6 on the left avoids an unsigned subtraction.
      if (w0 == w1 && decomposer.UsedBandPath() && previous.size() > 6) {
        EXPECT_GE(first_changed + 6, previous.size()) << n;
      }
      previous = pieces;
    }
  }
}

TEST(PolygonDecomposition, ValidationMirrorsBox2D) {
  EXPECT_TRUE(IsValidBox2DPiece({{0, 0}, {1, 0}, {0, 1}}));
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {0, 1}, {1, 0}}));                        // clockwise
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {1, 0}}));                                // too few
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {1, 0}, {1.001f, 0.0f}, {0, 1}}));        // welds
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {1, 0}, {2, 0.0001f}, {0, 1}}));          // flat vertex
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {1, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}}));  // concave
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {0.01f, 0}, {0, 0.0003f}}));              // sliver
  // Eight steps of 40 degrees give a regular nonagon without a repeated point. It is convex and
  // sound apart from exceeding Box2D's limit of eight vertices, so removing one point must make it
  // valid.
  Polygon nine = Arc({0, 0}, 1, 0, 2 * kPi * 8 / 9, 9);
  EXPECT_FALSE(IsValidBox2DPiece(nine));
  nine.pop_back();
  EXPECT_TRUE(IsValidBox2DPiece(nine));
  EXPECT_FALSE(IsValidBox2DPiece({{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}, {0, 1}}));
  Polygon pentagram;
  for (int i = 0; i < 5; ++i)
    pentagram.emplace_back(std::cos(i * 4 * kPi / 5), std::sin(i * 4 * kPi / 5));
  // Each corner turns left, so a check of single corners would accept it; it must be rejected
  // because the outline winds round twice.
  EXPECT_FALSE(IsValidBox2DPiece(pentagram));
}

}  // namespace
