#include "engine/render/band.hpp"

#include <atomic>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr float kMiterTurn = 0.5f;  // radians: below, a mitre differs from a round corner by < 3%

SDL_Color ScaleAlpha(SDL_Color c, float f) {
  return {c.r, c.g, c.b, static_cast<uint8_t>(std::lround(std::clamp(c.a * f, 0.0f, 255.0f)))};
}

// A quad a-b-c-d that turns one way at every corner (either orientation).
bool Convex(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float t[4] = {Vector2::Cross(b - a, c - b), Vector2::Cross(c - b, d - c),
                Vector2::Cross(d - c, a - d), Vector2::Cross(a - d, b - a)};
  bool pos = true, neg = true;
  for (float v : t) {
    pos = pos && v > 0;
    neg = neg && v < 0;
  }
  return pos || neg;
}

}  // namespace

void Band::Reset() {
  built_ = false;
  points_.clear();
  starts_.clear();
}

void Band::TakePoints(std::span<const Vector2> points, std::span<const float> widths,
                      std::span<const SDL_Color> colors, bool closed) {
  next_.clear();
  next_.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) continue;
    float w = i < widths.size() ? widths[i] : (widths.empty() ? 1.0f : widths.back());
    SDL_Color c = i < colors.size()
                      ? colors[i]
                      : (colors.empty() ? SDL_Color{255, 255, 255, 255} : colors.back());
    if (!std::isfinite(w) || w <= 0) w = 0;
    // A band thinner than the rim fades instead of shrinking further.
    if (feather_ > 0 && w < feather_) {
      c = ScaleAlpha(c, w / feather_);
      w = feather_;
    }
    if (!next_.empty() &&
        Vector2::Distance(next_.back().p, points[i]) <= DrawList::kMergeDistance) {
      next_.back().h = std::max(next_.back().h, w * 0.5f);
      continue;
    }
    next_.push_back({points[i], w * 0.5f, c});
  }
  if (closed)
    while (next_.size() > 1 &&
           Vector2::Distance(next_.back().p, next_.front().p) <= DrawList::kMergeDistance)
      next_.pop_back();
}

bool Band::Build(std::span<const Vector2> points, std::span<const float> widths,
                 std::span<const SDL_Color> colors, bool closed, float feather) {
  const bool sameKind = built_ && closed == closed_ && feather == feather_;
  feather_ = feather;
  TakePoints(points, widths, colors, closed);
  const size_t n = next_.size();
  if (closed && n < 3) closed = false;
  // The first point that differs from the last build (a closed band has no end to grow at).
  size_t same = 0;
  if (sameKind && !closed && n > 1 && points_.size() > 1) {
    const size_t both = std::min(n, points_.size());
    while (same < both && std::memcmp(&next_[same], &points_[same], sizeof(Point)) == 0) ++same;
    if (same == n && n == points_.size()) return false;
  }
  std::swap(points_, next_);
  closed_ = closed;
  built_ = true;
  static std::atomic<uint64_t> serials{0};
  if (mesh_.serial == 0) mesh_.serial = ++serials;
  ++mesh_.version;
  if (n <= 1) {
    mesh_.vertices.clear();
    mesh_.indices.clear();
    mesh_.rim.clear();
    starts_.clear();
    if (n == 1) {
      DrawList dot;
      dot.SetFeather(feather_);
      dot.FillCircle(points_[0].p, points_[0].h, points_[0].c);
      mesh_.vertices = dot.vertices();
      mesh_.indices = dot.indices();
    }
    mesh_.kept = {};
    return true;
  }
  // A joint depends on its neighbours, whether a point is a vertex of the band on the
  // joints beside it, and a point's pieces on the two points after it.
  joints_.resize(n);
  for (size_t j = same > 0 ? same - 1 : 0; j < n; ++j) joints_[j] = MakeJoint(j);
  centred_.resize(n);
  for (size_t j = same > 1 ? same - 2 : 0; j < n; ++j) centred_[j] = Centred(j);
  const size_t from = same > 2 ? same - 3 : 0;
  const Start keep = from < starts_.size() ? starts_[from] : Start{};
  mesh_.vertices.resize(keep.vertices);
  mesh_.indices.resize(keep.indices);
  mesh_.rim.resize(keep.rim);
  mesh_.kept = {keep.vertices, keep.indices, keep.rim};
  starts_.resize(from);
  for (size_t j = from; j < n; ++j) {
    starts_.push_back({mesh_.vertices.size(), mesh_.indices.size(), mesh_.rim.size()});
    Piece(j);
  }
  return true;
}

Band::Joint Band::MakeJoint(size_t j) const {
  // A gentle turn shares one mitred pair between both segments; a sharp one keeps each
  // segment square and fills the outer side with a round wedge. Ends keep their segment's
  // normal and get a round cap.
  const size_t n = points_.size();
  auto normalOf = [&](size_t s) {
    Vector2 d = (points_[(s + 1) % n].p - points_[s].p).Normalized();
    return Vector2{-d.y, d.x};
  };
  bool hasIn = closed_ || j > 0, hasOut = closed_ || j + 1 < n;
  Vector2 nIn = hasIn ? normalOf((j + n - 1) % n) : Vector2{};
  Vector2 nOut = hasOut ? normalOf(j) : Vector2{};
  if (!hasIn) nIn = nOut;
  if (!hasOut) nOut = nIn;
  Joint jt;
  jt.turn = std::atan2(Vector2::Cross(nIn, nOut), Vector2::Dot(nIn, nOut));
  if (std::fabs(jt.turn) < kMiterTurn) {
    Vector2 m = (nIn + nOut) / (1.0f + Vector2::Dot(nIn, nOut));
    jt.in = jt.out = m;
  } else {
    jt.in = nIn;
    jt.out = nOut;
    jt.round = true;
  }
  return jt;
}

Vector2 Band::Corner(size_t j, bool out, float side) const {
  return points_[j].p + (out ? joints_[j].out : joints_[j].in) * (points_[j].h * side);
}

bool Band::ConvexSegment(size_t s) const {
  size_t e = (s + 1) % points_.size();
  return Convex(Corner(s, true, 1), Corner(e, false, 1), Corner(e, false, -1), Corner(s, true, -1));
}

// Whether a joint's centre point is a vertex of the band: where a cap or a round wedge
// meets it, and at both ends of a segment whose quad is not convex (it is drawn as two
// halves along the centre line). Elsewhere neighbouring segments share their whole end
// edge and a segment takes two triangles.
bool Band::Centred(size_t j) const {
  const size_t n = points_.size(), segments = closed_ ? n : n - 1;
  if (joints_[j].round || (!closed_ && (j == 0 || j + 1 == n))) return true;
  if ((closed_ || j > 0) && !ConvexSegment((j + n - 1) % n)) return true;
  return j < segments && !ConvexSegment(j);
}

void Band::Piece(size_t j) {
  const size_t n = points_.size();
  const Joint& jt = joints_[j];
  const Point& pt = points_[j];
  // Round caps: from one side around the back (or the front) to the other.
  if (!closed_ && j == 0)
    Fan(pt.p, pt.h, jt.out, -jt.out, kPi, pt.c);
  else if (!closed_ && j + 1 == n)
    Fan(pt.p, pt.h, -jt.in, jt.in, kPi, pt.c);
  else if (jt.round && jt.turn > 0)
    Fan(pt.p, pt.h, -jt.in, -jt.out, jt.turn, pt.c);  // left turn: outer side right
  else if (jt.round)
    Fan(pt.p, pt.h, jt.in, jt.out, jt.turn, pt.c);
  if (closed_ || j + 1 < n) Segment(j);
}

void Band::Segment(size_t s) {
  const size_t e = (s + 1) % points_.size();
  const Point& a = points_[s];
  const Point& b = points_[e];
  Vector2 oa = joints_[s].out, ob = joints_[e].in;
  // Where a wedge or cap meets the band at the centre point, that point is a vertex of
  // both (a T-junction would leave a crack on the rasteriser).
  int la = AddVertex(a.p + oa * a.h, a.c), lb = AddVertex(b.p + ob * b.h, b.c);
  int rb = AddVertex(b.p - ob * b.h, b.c), ra = AddVertex(a.p - oa * a.h, a.c);
  bool splitA = centred_[s], splitB = centred_[e];
  if (splitA && splitB) {
    int ma = AddVertex(a.p, a.c), mb = AddVertex(b.p, b.c);
    AddTriangle(la, lb, mb);
    AddTriangle(la, mb, ma);
    AddTriangle(ma, mb, rb);
    AddTriangle(ma, rb, ra);
  } else if (splitA) {
    int ma = AddVertex(a.p, a.c);
    AddTriangle(ma, la, lb);
    AddTriangle(ma, lb, rb);
    AddTriangle(ma, rb, ra);
  } else if (splitB) {
    int mb = AddVertex(b.p, b.c);
    AddTriangle(mb, rb, ra);
    AddTriangle(mb, ra, la);
    AddTriangle(mb, la, lb);
  } else {
    AddTriangle(la, lb, rb);
    AddTriangle(la, rb, ra);
  }
  if (feather_ > 0) {
    int fla = AddVertex(a.p + oa * (a.h + feather_), DrawList::Transparent(a.c));
    int flb = AddVertex(b.p + ob * (b.h + feather_), DrawList::Transparent(b.c));
    int frb = AddVertex(b.p - ob * (b.h + feather_), DrawList::Transparent(b.c));
    int fra = AddVertex(a.p - oa * (a.h + feather_), DrawList::Transparent(a.c));
    AddRimTriangle(la, fla, flb);
    AddRimTriangle(la, flb, lb);
    AddRimTriangle(ra, rb, frb);
    AddRimTriangle(ra, frb, fra);
  }
}

void Band::Fan(Vector2 centre, float radius, Vector2 from, Vector2 to, float sweep,
               SDL_Color color) {
  // The first and last rim points are computed exactly as the bands' corners are, so the
  // pieces share vertices and the rasteriser leaves no cracks between them.
  int n = DrawList::SegmentsFor(radius + feather_, sweep);
  int c = AddVertex(centre, color);
  int prevIn = -1, prevOut = -1;
  float cs = std::cos(sweep / static_cast<float>(n)), sn = std::sin(sweep / static_cast<float>(n));
  Vector2 dir = from;
  for (int i = 0; i <= n; ++i) {
    if (i == n) dir = to;
    int in = AddVertex(centre + dir * radius, color);
    int out = feather_ > 0
                  ? AddVertex(centre + dir * (radius + feather_), DrawList::Transparent(color))
                  : -1;
    if (prevIn >= 0) {
      AddTriangle(c, prevIn, in);
      if (out >= 0) {
        AddRimTriangle(prevIn, prevOut, out);
        AddRimTriangle(prevIn, out, in);
      }
    }
    prevIn = in;
    prevOut = out;
    dir = {dir.x * cs - dir.y * sn, dir.x * sn + dir.y * cs};
  }
}

int Band::AddVertex(Vector2 p, SDL_Color c) {
  mesh_.vertices.push_back({{p.x, p.y}, c, {0, 0}});
  return static_cast<int>(mesh_.vertices.size() - 1);
}

void Band::AddTriangle(int a, int b, int c) {
  mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

void Band::AddRimTriangle(int a, int b, int c) {
  mesh_.rim.insert(mesh_.rim.end(), {a, b, c});
}

}  // namespace engine
