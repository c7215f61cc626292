// The decomposition's general path: any outline through the polygon clipper, ear clipping
// and merging of the triangles.
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/physics/detail/polygon_common.hpp"

namespace engine::geometry::detail {
namespace {

// ---------------------------------------------------------------------------------------
// General path: the polygon clipper resolves the outline under the non-zero rule; the result
// is ear-clipped (holes bridged in) on integer coordinates and the triangles are merged into
// convex pieces.

using Int = std::int64_t;

struct Node {
  Int x = 0, y = 0;
  int id = 0;  // point id: the two copies of a bridge vertex share it
  int prev = -1, next = -1;
  bool removed = false;
};

class EarClipper {
 public:
  explicit EarClipper(std::vector<std::array<int, 3>>* triangles) : triangles_(triangles) {}

  // Ring of points in the given order; returns its first node.
  int AddRing(const ClipperLib::Path& path, const std::vector<int>& ids) {
    const int start = static_cast<int>(nodes_.size());
    const int n = static_cast<int>(path.size());
    for (int i = 0; i < n; ++i) {
      Node node;
      node.x = path[static_cast<std::size_t>(i)].X;
      node.y = path[static_cast<std::size_t>(i)].Y;
      node.id = ids[static_cast<std::size_t>(i)];
      node.prev = start + (i + n - 1) % n;
      node.next = start + (i + 1) % n;
      nodes_.push_back(node);
    }
    return start;
  }

  // Outer ring counter-clockwise, holes clockwise.
  void Triangulate(int outer, const std::vector<int>& holes) {
    outer = FilterPoints(outer, -1);
    if (outer < 0) return;
    std::vector<int> queue;
    for (int h : holes) queue.push_back(Leftmost(h));
    std::sort(queue.begin(), queue.end(), [&](int a, int b) {
      if (nodes_[a].x != nodes_[b].x) return nodes_[a].x < nodes_[b].x;
      return nodes_[a].y < nodes_[b].y;
    });
    for (int h : queue) {
      outer = EliminateHole(h, outer);
      outer = FilterPoints(outer, Next(outer));
      if (outer < 0) return;
    }
    ClipLoops(outer);
  }

 private:
  Node& N(int i) { return nodes_[static_cast<std::size_t>(i)]; }
  int Next(int i) { return N(i).next; }
  int Prev(int i) { return N(i).prev; }

  Int Orient(int a, int b, int c) {
    const Node &p = N(a), &q = N(b), &r = N(c);
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  }
  bool Equal(int a, int b) { return N(a).x == N(b).x && N(a).y == N(b).y; }

  template <typename T>
  static bool PointInTriangle(T ax, T ay, T bx, T by, T cx, T cy, T px, T py) {
    return (cx - px) * (ay - py) >= (ax - px) * (cy - py) &&
           (ax - px) * (by - py) >= (bx - px) * (ay - py) &&
           (bx - px) * (cy - py) >= (cx - px) * (by - py);
  }

  void Remove(int i) {
    N(N(i).next).prev = N(i).prev;
    N(N(i).prev).next = N(i).next;
    N(i).removed = true;
  }

  // Drops repeated points and points on the line of their neighbours between `start` and
  // `end` (the whole ring when `end` is -1). Returns a node still in the ring, or -1.
  int FilterPoints(int start, int end) {
    if (start < 0) return -1;
    if (end < 0) end = start;
    int p = start;
    bool again;
    do {
      again = false;
      if (Next(p) == p) return -1;
      if (Equal(p, Next(p)) || Orient(Prev(p), p, Next(p)) == 0) {
        const int prev = Prev(p);
        Remove(p);
        p = end = prev;
        if (Next(p) == p || Next(Next(p)) == p) return -1;
        again = true;
      } else {
        p = Next(p);
      }
    } while (again || p != end);
    return end;
  }

  int Leftmost(int start) {
    int p = start, best = start;
    do {
      if (N(p).x < N(best).x || (N(p).x == N(best).x && N(p).y < N(best).y)) best = p;
      p = Next(p);
    } while (p != start);
    return best;
  }

  bool LocallyInside(int a, int b) {
    return Orient(Prev(a), a, Next(a)) > 0
               ? Orient(a, b, Next(a)) <= 0 && Orient(a, Prev(a), b) <= 0
               : Orient(a, b, Prev(a)) > 0 || Orient(a, Next(a), b) > 0;
  }
  bool SectorContainsSector(int m, int p) {
    return Orient(Prev(m), m, Prev(p)) > 0 && Orient(Next(p), m, Next(m)) > 0;
  }

  // A vertex of the outer ring that the hole's leftmost point `hole` sees: the nearest
  // crossing of a ray to the left, or a reflex vertex in front of it.
  int FindHoleBridge(int hole, int outer) {
    int p = outer;
    const Int hx = N(hole).x, hy = N(hole).y;
    long double qx = -std::numeric_limits<long double>::infinity();
    int m = -1;
    do {
      const Node &a = N(p), &b = N(Next(p));
      if (hy <= a.y && hy >= b.y && b.y != a.y) {
        const long double x =
            static_cast<long double>(a.x) + static_cast<long double>(hy - a.y) *
                                                static_cast<long double>(b.x - a.x) /
                                                static_cast<long double>(b.y - a.y);
        if (x <= static_cast<long double>(hx) && x > qx) {
          qx = x;
          m = a.x < b.x ? p : Next(p);
          if (x == static_cast<long double>(hx)) {
            // The hole touches the outer ring: bridge with zero length at the touching place.
            if (hy == a.y) return VisitFacing(p, hole, outer);
            if (hy == b.y) return VisitFacing(Next(p), hole, outer);
            return InsertAfter(p, hole);
          }
        }
      }
      p = Next(p);
    } while (p != outer);
    if (m < 0) return -1;

    const int stop = m;
    const long double mx = static_cast<long double>(N(m).x), my = static_cast<long double>(N(m).y);
    const long double lhx = static_cast<long double>(hx), lhy = static_cast<long double>(hy);
    long double tan_min = std::numeric_limits<long double>::infinity();
    p = m;
    do {
      const long double px = static_cast<long double>(N(p).x),
                        py = static_cast<long double>(N(p).y);
      if (lhx >= px && px >= mx && lhx != px &&
          PointInTriangle<long double>(lhy < my ? lhx : qx, lhy, mx, my, lhy < my ? qx : lhx, lhy,
                                       px, py)) {
        const long double tan = std::fabs(lhy - py) / (lhx - px);
        if (LocallyInside(p, hole) &&
            (tan < tan_min ||
             (tan == tan_min &&
              (N(p).x > N(m).x || (N(p).x == N(m).x && SectorContainsSector(m, p)))))) {
          m = p;
          tan_min = tan;
        }
      }
      p = Next(p);
    } while (p != stop);
    return m;
  }

  // Where holes touch the outer ring or each other, the bridged ring passes a place twice in a
  // way that splits it into two loops that both enclose area: cut it there and clip each loop
  // on its own (ear clipping is reliable on rings that do not touch themselves). Bridge copies
  // also repeat places, but cutting there leaves a loop of negative area, so they stay.
  void ClipLoops(int start) {
    start = FilterPoints(start, -1);
    if (start < 0) return;
    std::vector<int> ring;
    int p = start;
    do {
      ring.push_back(p);
      p = Next(p);
    } while (p != start);
    const std::size_t n = ring.size();
    std::vector<__int128> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const Node &a = N(ring[i]), &b = N(ring[(i + 1) % n]);
      prefix[i + 1] =
          prefix[i] + static_cast<__int128>(a.x) * b.y - static_cast<__int128>(b.x) * a.y;
    }
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const Node &na = N(ring[a]), &nb = N(ring[b]);
      return na.x != nb.x ? na.x < nb.x : (na.y != nb.y ? na.y < nb.y : a < b);
    });
    for (std::size_t k = 1; k < n; ++k) {
      const std::size_t i = order[k - 1], j = order[k];
      if (!Equal(ring[i], ring[j])) continue;
      const __int128 inner = prefix[j] - prefix[i];
      const __int128 outer = prefix[n] - inner;
      if (inner <= 0 || outer <= 0) continue;
      // Loop one: ring[i] .. ring[j-1]; loop two: ring[j] .. ring[i-1].
      const int a = ring[i], b = ring[j], a_prev = ring[(i + n - 1) % n], b_prev = ring[j - 1];
      N(b_prev).next = a;
      N(a).prev = b_prev;
      N(a_prev).next = b;
      N(b).prev = a_prev;
      ClipLoops(a);
      ClipLoops(b);
      return;
    }
    ClipEars(start, 0);
  }

  // Of the ring's visits to the place of `found` (the ring may pass it more than once), the one
  // whose corner the hole's corner at that place fits into.
  int VisitFacing(int found, int hole, int outer) {
    int p = outer;
    do {
      if (Equal(p, found) && LocallyInside(p, Next(hole)) && LocallyInside(p, Prev(hole))) return p;
      p = Next(p);
    } while (p != outer);
    return found;
  }

  // A new node at the place of `like`, linked in after p.
  int InsertAfter(int p, int like) {
    Node node = N(like);
    node.prev = p;
    node.next = Next(p);
    node.removed = false;
    const int i = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    N(N(i).next).prev = i;
    N(p).next = i;
    return i;
  }

  // Links a and b with a two-way cut through copies of both; returns the copy of b.
  int SplitPolygon(int a, int b) {
    Node a2 = N(a), b2 = N(b);
    const int ia2 = static_cast<int>(nodes_.size());
    const int ib2 = ia2 + 1;
    nodes_.push_back(a2);
    nodes_.push_back(b2);
    const int an = Next(a), bp = Prev(b);
    N(a).next = b;
    N(b).prev = a;
    N(ia2).next = an;
    N(an).prev = ia2;
    N(ib2).next = ia2;
    N(ia2).prev = ib2;
    N(bp).next = ib2;
    N(ib2).prev = bp;
    return ib2;
  }

  int EliminateHole(int hole, int outer) {
    const int bridge = FindHoleBridge(hole, outer);
    if (bridge < 0) return outer;
    const int bridge_reverse = SplitPolygon(bridge, hole);
    FilterPoints(bridge_reverse, Next(bridge_reverse));
    const int filtered = FilterPoints(bridge, Next(bridge));
    return filtered < 0 ? outer : filtered;
  }

  // A grid of the ring's reflex and straight vertices: only they can spoil an ear, and ear
  // clipping never turns a convex vertex into a reflex one.
  void BuildGrid(int start) {
    min_x_ = max_x_ = N(start).x;
    min_y_ = max_y_ = N(start).y;
    int count = 0;
    int p = start;
    do {
      min_x_ = std::min(min_x_, N(p).x);
      max_x_ = std::max(max_x_, N(p).x);
      min_y_ = std::min(min_y_, N(p).y);
      max_y_ = std::max(max_y_, N(p).y);
      ++count;
      p = Next(p);
    } while (p != start);
    cells_ = std::max(1, std::min(256, static_cast<int>(std::sqrt(static_cast<double>(count)))));
    cell_w_ = std::max<Int>(1, (max_x_ - min_x_) / cells_ + 1);
    cell_h_ = std::max<Int>(1, (max_y_ - min_y_) / cells_ + 1);
    grid_start_.assign(static_cast<std::size_t>(cells_ * cells_) + 1, 0);
    // Vertices visited more than once (bridge copies, touching rings) go in as well.
    std::vector<int> ring;
    p = start;
    do {
      ring.push_back(p);
      p = Next(p);
    } while (p != start);
    std::vector<int> by_place = ring;
    std::sort(by_place.begin(), by_place.end(), [&](int a, int b) {
      return N(a).x != N(b).x ? N(a).x < N(b).x : (N(a).y != N(b).y ? N(a).y < N(b).y : a < b);
    });
    std::vector<char> repeated(nodes_.size(), 0);
    for (std::size_t i = 1; i < by_place.size(); ++i)
      if (Equal(by_place[i], by_place[i - 1]))
        repeated[static_cast<std::size_t>(by_place[i])] =
            repeated[static_cast<std::size_t>(by_place[i - 1])] = 1;
    std::vector<std::pair<int, int>> entries;
    for (int q : ring)
      if (repeated[static_cast<std::size_t>(q)] || Orient(Prev(q), q, Next(q)) <= 0)
        entries.emplace_back(Cell(N(q).x, N(q).y), q);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    grid_nodes_.clear();
    for (const auto& e : entries) {
      ++grid_start_[static_cast<std::size_t>(e.first) + 1];
      grid_nodes_.push_back(e.second);
    }
    for (std::size_t i = 1; i < grid_start_.size(); ++i) grid_start_[i] += grid_start_[i - 1];
  }
  int CellX(Int x) const {
    return static_cast<int>(std::clamp<Int>((x - min_x_) / cell_w_, 0, cells_ - 1));
  }
  int CellY(Int y) const {
    return static_cast<int>(std::clamp<Int>((y - min_y_) / cell_h_, 0, cells_ - 1));
  }
  int Cell(Int x, Int y) const { return CellY(y) * cells_ + CellX(x); }

  bool IsEar(int ear) {
    const int a = Prev(ear), b = ear, c = Next(ear);
    if (Orient(a, b, c) <= 0) return false;
    const Node &na = N(a), &nb = N(b), &nc = N(c);
    const Int x0 = std::min({na.x, nb.x, nc.x}), x1 = std::max({na.x, nb.x, nc.x});
    const Int y0 = std::min({na.y, nb.y, nc.y}), y1 = std::max({na.y, nb.y, nc.y});
    const int cx0 = CellX(x0), cx1 = CellX(x1), cy0 = CellY(y0), cy1 = CellY(y1);
    for (int cy = cy0; cy <= cy1; ++cy) {
      for (int cx = cx0; cx <= cx1; ++cx) {
        const int cell = cy * cells_ + cx;
        for (int k = grid_start_[static_cast<std::size_t>(cell)];
             k < grid_start_[static_cast<std::size_t>(cell) + 1]; ++k) {
          const int p = grid_nodes_[static_cast<std::size_t>(k)];
          if (N(p).removed || p == a || p == b || p == c) continue;
          const Node& np = N(p);
          if (np.x < x0 || np.x > x1 || np.y < y0 || np.y > y1) continue;
          // Another visit of one of the ear's corners (a bridge copy, or rings that touch):
          // it spoils the ear only when one of its edges enters the ear.
          if (np.x == na.x && np.y == na.y) {
            if (EntersWedge(p, a, b, c)) return false;
            continue;
          }
          if (np.x == nb.x && np.y == nb.y) {
            if (EntersWedge(p, b, c, a)) return false;
            continue;
          }
          if (np.x == nc.x && np.y == nc.y) {
            if (EntersWedge(p, c, a, b)) return false;
            continue;
          }
          if (PointInTriangle<Int>(na.x, na.y, nb.x, nb.y, nc.x, nc.y, np.x, np.y) &&
              Orient(Prev(p), p, Next(p)) <= 0)
            return false;
        }
      }
    }
    return true;
  }

  // Whether an edge of node p (which lies on corner v of the counter-clockwise triangle v, v1,
  // v2) points strictly into the triangle's angle at v.
  bool EntersWedge(int p, int v, int v1, int v2) {
    for (int q : {Prev(p), Next(p)})
      if (Orient(v, v1, q) > 0 && Orient(v, q, v2) > 0) return true;
    return false;
  }

  void Emit(int a, int b, int c) {
    if (Orient(a, b, c) > 0) triangles_->push_back({N(a).id, N(b).id, N(c).id});
  }

  void ClipEars(int ear, int pass) {
    if (ear < 0) return;
    if (pass == 0) BuildGrid(ear);
    int stop = ear;
    while (Prev(ear) != Next(ear)) {
      const int prev = Prev(ear), next = Next(ear);
      if (IsEar(ear)) {
        Emit(prev, ear, next);
        Remove(ear);
        // Clipping can leave a straight vertex or a zero-area spike (where the ring touched
        // itself) next to the cut: drop it at once, before it passes for an ear.
        const int live = FilterPoints(prev, Next(next));
        if (live < 0) return;
        ear = Next(live);  // moving on leaves fewer slivers
        stop = ear;
        continue;
      }
      ear = next;
      if (ear == stop) {
        if (pass == 0) {
          ClipEars(FilterPoints(ear, -1), 1);
        } else if (pass == 1) {
          SplitAndClip(ear);
        } else {
          ForceClip(ear);
        }
        return;
      }
    }
  }

  static int SignOf(Int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
  static bool OnSegment(const Node& p, const Node& q, const Node& r) {
    return q.x <= std::max(p.x, r.x) && q.x >= std::min(p.x, r.x) && q.y <= std::max(p.y, r.y) &&
           q.y >= std::min(p.y, r.y);
  }
  bool Intersects(int p1, int q1, int p2, int q2) {
    const int o1 = SignOf(Orient(p1, q1, p2)), o2 = SignOf(Orient(p1, q1, q2));
    const int o3 = SignOf(Orient(p2, q2, p1)), o4 = SignOf(Orient(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    if (o1 == 0 && OnSegment(N(p1), N(p2), N(q1))) return true;
    if (o2 == 0 && OnSegment(N(p1), N(q2), N(q1))) return true;
    if (o3 == 0 && OnSegment(N(p2), N(p1), N(q2))) return true;
    if (o4 == 0 && OnSegment(N(p2), N(q1), N(q2))) return true;
    return false;
  }
  bool IntersectsRing(int a, int b) {
    int p = a;
    do {
      const int q = Next(p);
      if (N(p).id != N(a).id && N(q).id != N(a).id && N(p).id != N(b).id && N(q).id != N(b).id &&
          Intersects(p, q, a, b))
        return true;
      p = q;
    } while (p != a);
    return false;
  }
  bool MiddleInside(int a, int b) {
    int p = a;
    bool inside = false;
    const long double px = (static_cast<long double>(N(a).x) + N(b).x) / 2;
    const long double py = (static_cast<long double>(N(a).y) + N(b).y) / 2;
    do {
      const Node &u = N(p), &v = N(Next(p));
      if (((u.y > py) != (v.y > py)) && v.y != u.y &&
          px < static_cast<long double>(v.x - u.x) * (py - u.y) /
                       static_cast<long double>(v.y - u.y) +
                   u.x)
        inside = !inside;
      p = Next(p);
    } while (p != a);
    return inside;
  }
  bool IsValidDiagonal(int a, int b) {
    return N(Next(a)).id != N(b).id && N(Prev(a)).id != N(b).id && !IntersectsRing(a, b) &&
           ((LocallyInside(a, b) && LocallyInside(b, a) && MiddleInside(a, b) &&
             (Orient(Prev(a), a, Prev(b)) != 0 || Orient(a, Prev(b), b) != 0)) ||
            (Equal(a, b) && Orient(Prev(a), a, Next(a)) > 0 && Orient(Prev(b), b, Next(b)) > 0));
  }

  // When no ear is left, split the ring along a diagonal inside it and clip both halves.
  void SplitAndClip(int start) {
    if (start < 0) return;
    int a = start;
    do {
      int b = Next(Next(a));
      while (b != Prev(a)) {
        if (N(a).id != N(b).id && IsValidDiagonal(a, b)) {
          int c = SplitPolygon(a, b);
          a = FilterPoints(a, Next(a));
          c = FilterPoints(c, Next(c));
          ClipEars(a, 0);
          ClipEars(c, 0);
          return;
        }
        b = Next(b);
      }
      a = Next(a);
    } while (a != start);
    ForceClip(start);
  }

  // Last resort for rings that exact arithmetic still finds no ear in: clip convex vertices
  // regardless, so that triangulation always ends.
  void ForceClip(int ear) {
    while (ear >= 0 && Prev(ear) != Next(ear)) {
      int p = ear, found = -1;
      do {
        if (Orient(Prev(p), p, Next(p)) > 0) {
          found = p;
          break;
        }
        p = Next(p);
      } while (p != ear);
      if (found < 0) return;
      const int next = Next(found);
      Emit(Prev(found), found, next);
      Remove(found);
      ear = FilterPoints(next, -1);
    }
  }

  std::vector<Node> nodes_;
  std::vector<std::array<int, 3>>* triangles_;
  Int min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
  int cells_ = 1;
  Int cell_w_ = 1, cell_h_ = 1;
  std::vector<int> grid_start_;
  std::vector<int> grid_nodes_;
};

double RingArea(const ClipperLib::Path& ring) {
  double sum = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const auto& a = ring[i];
    const auto& b = ring[(i + 1) % n];
    sum += static_cast<double>(a.X) * static_cast<double>(b.Y) -
           static_cast<double>(b.X) * static_cast<double>(a.Y);
  }
  return sum;
}

struct IntPoint2 {
  Int x, y;
};

// Hertel-Mehlhorn: merges triangles across their shared diagonals while the result stays
// strictly convex (with the turn margin) and within the vertex limit.
std::vector<std::vector<int>> MergeTriangles(const std::vector<std::array<int, 3>>& triangles,
                                             const std::vector<IntPoint2>& points,
                                             double min_turn_distance) {
  const int t_count = static_cast<int>(triangles.size());
  struct Edge {
    std::uint64_t key;
    int tri;
  };
  auto key = [](int u, int v) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u)) << 32) |
           static_cast<std::uint32_t>(v);
  };
  std::vector<Edge> edges;
  edges.reserve(static_cast<std::size_t>(t_count) * 3);
  for (int t = 0; t < t_count; ++t) {
    for (int k = 0; k < 3; ++k) {
      const auto& tri = triangles[static_cast<std::size_t>(t)];
      edges.push_back(
          {key(tri[static_cast<std::size_t>(k)], tri[static_cast<std::size_t>((k + 1) % 3)]), t});
    }
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) {
    return a.key != b.key ? a.key < b.key : a.tri < b.tri;
  });
  auto find_edge = [&](std::uint64_t k) -> int {
    auto it = std::lower_bound(edges.begin(), edges.end(), k,
                               [](const Edge& e, std::uint64_t v) { return e.key < v; });
    return it != edges.end() && it->key == k ? it->tri : -1;
  };

  std::vector<std::vector<int>> pieces(static_cast<std::size_t>(t_count));
  std::vector<int> parent(static_cast<std::size_t>(t_count));
  for (int t = 0; t < t_count; ++t) {
    const auto& tri = triangles[static_cast<std::size_t>(t)];
    pieces[static_cast<std::size_t>(t)] = {tri[0], tri[1], tri[2]};
    parent[static_cast<std::size_t>(t)] = t;
  }
  auto find = [&](int t) {
    while (parent[static_cast<std::size_t>(t)] != t) {
      parent[static_cast<std::size_t>(t)] =
          parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(t)])];
      t = parent[static_cast<std::size_t>(t)];
    }
    return t;
  };
  auto turn_ok = [&](int a, int b, int c) {
    const IntPoint2 pa = points[static_cast<std::size_t>(a)],
                    pb = points[static_cast<std::size_t>(b)],
                    pc = points[static_cast<std::size_t>(c)];
    const double cross = static_cast<double>(pb.x - pa.x) * static_cast<double>(pc.y - pb.y) -
                         static_cast<double>(pb.y - pa.y) * static_cast<double>(pc.x - pb.x);
    if (cross <= 0) return false;
    const double len =
        std::sqrt(Sq(static_cast<double>(pc.x - pa.x)) + Sq(static_cast<double>(pc.y - pa.y)));
    return cross >= min_turn_distance * len;
  };

  std::vector<int> merged;
  for (int t = 0; t < t_count; ++t) {
    const auto& tri = triangles[static_cast<std::size_t>(t)];
    for (int k = 0; k < 3; ++k) {
      const int u = tri[static_cast<std::size_t>(k)],
                v = tri[static_cast<std::size_t>((k + 1) % 3)];
      const int other = find_edge(key(v, u));
      if (other <= t) continue;  // a boundary edge, or a diagonal seen from its other side
      const int a = find(t), b = find(other);
      if (a == b) continue;
      const auto& pa = pieces[static_cast<std::size_t>(a)];
      const auto& pb = pieces[static_cast<std::size_t>(b)];
      if (pa.size() + pb.size() - 2 > static_cast<std::size_t>(kMaxPieceVertices)) continue;
      // pa holds u -> v, pb holds v -> u.
      std::size_t iu = pa.size(), iv = pb.size();
      for (std::size_t i = 0; i < pa.size(); ++i)
        if (pa[i] == u && pa[(i + 1) % pa.size()] == v) iu = i;
      for (std::size_t i = 0; i < pb.size(); ++i)
        if (pb[i] == v && pb[(i + 1) % pb.size()] == u) iv = i;
      if (iu == pa.size() || iv == pb.size()) continue;
      // Merged ring: v, (rest of pa), u, (rest of pb).
      merged.clear();
      for (std::size_t i = 1; i <= pa.size(); ++i) merged.push_back(pa[(iu + i) % pa.size()]);
      for (std::size_t i = 2; i < pb.size(); ++i) merged.push_back(pb[(iv + i) % pb.size()]);
      // merged = [v, ..., u, ...]; check the turns at u and at v.
      const std::size_t mu = pa.size() - 1;
      const std::size_t mn = merged.size();
      if (!turn_ok(merged[mu - 1], merged[mu], merged[(mu + 1) % mn])) continue;
      if (!turn_ok(merged[mn - 1], merged[0], merged[1])) continue;
      pieces[static_cast<std::size_t>(a)] = merged;
      pieces[static_cast<std::size_t>(b)].clear();
      parent[static_cast<std::size_t>(b)] = a;
    }
  }
  std::vector<std::vector<int>> out;
  for (int t = 0; t < t_count; ++t)
    if (parent[static_cast<std::size_t>(t)] == t && !pieces[static_cast<std::size_t>(t)].empty())
      out.push_back(std::move(pieces[static_cast<std::size_t>(t)]));
  return out;
}

}  // namespace

std::vector<Polygon> DecomposeGeneral(const Polygon& points) {
  std::vector<Polygon> result;
  if (points.size() < 3) return result;
  float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
  for (Vector2 p : points) {
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  const double extent = std::max(double(max_x) - min_x, double(max_y) - min_y);
  if (!(extent >= kMinPieceVertexDistance)) return result;
  // Integer coordinates within +-2^28: exact orientation tests in 64 bits.
  const double cx = 0.5 * (double(min_x) + max_x), cy = 0.5 * (double(min_y) + max_y);
  const double scale = std::ldexp(1.0, 29) / extent;
  ClipperLib::Path path;
  path.reserve(points.size());
  for (Vector2 p : points)
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround((p.x - cx) * scale)),
                      static_cast<ClipperLib::cInt>(std::llround((p.y - cy) * scale)));

  ClipperLib::PolyTree tree;
  try {
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    if (!clipper.AddPath(path, ClipperLib::ptSubject, true)) return result;
    ClipperLib::Paths resolved;
    if (!clipper.Execute(ClipperLib::ctUnion, resolved, ClipperLib::pftNonZero,
                         ClipperLib::pftNonZero))
      return result;
    // Shrinking by a few integer units (a few billionths of the outline's size) parts rings that
    // touch at a point, which the triangulation then never meets.
    ClipperLib::ClipperOffset offset(2.0);
    offset.AddPaths(resolved, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    offset.Execute(tree, -4.0);
  } catch (...) {
    return result;
  }

  // Outer contours counter-clockwise, holes clockwise, each outer with its own holes.
  struct Group {
    ClipperLib::Path outer;
    std::vector<ClipperLib::Path> holes;
  };
  std::vector<Group> groups;
  std::vector<const ClipperLib::PolyNode*> stack;
  for (auto it = tree.Childs.rbegin(); it != tree.Childs.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    const ClipperLib::PolyNode* node = stack.back();
    stack.pop_back();
    for (auto it = node->Childs.rbegin(); it != node->Childs.rend(); ++it) stack.push_back(*it);
    if (node->IsHole() || node->Contour.size() < 3) continue;
    Group group;
    group.outer = node->Contour;
    if (RingArea(group.outer) < 0) std::reverse(group.outer.begin(), group.outer.end());
    for (const ClipperLib::PolyNode* hole : node->Childs) {
      if (hole->Contour.size() < 3) continue;
      group.holes.push_back(hole->Contour);
      if (RingArea(group.holes.back()) > 0)
        std::reverse(group.holes.back().begin(), group.holes.back().end());
    }
    groups.push_back(std::move(group));
  }

  // Rings may touch: a place gets one point id wherever it occurs.
  std::vector<IntPoint2> all_points;
  auto less = [](const IntPoint2& a, const IntPoint2& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  };
  for (const Group& g : groups) {
    for (const auto& ip : g.outer) all_points.push_back({ip.X, ip.Y});
    for (const auto& ring : g.holes)
      for (const auto& ip : ring) all_points.push_back({ip.X, ip.Y});
  }
  std::sort(all_points.begin(), all_points.end(), less);
  all_points.erase(
      std::unique(all_points.begin(), all_points.end(),
                  [](const IntPoint2& a, const IntPoint2& b) { return a.x == b.x && a.y == b.y; }),
      all_points.end());
  auto ids_of = [&](const ClipperLib::Path& ring) {
    std::vector<int> ids;
    ids.reserve(ring.size());
    for (const auto& ip : ring)
      ids.push_back(static_cast<int>(
          std::lower_bound(all_points.begin(), all_points.end(), IntPoint2{ip.X, ip.Y}, less) -
          all_points.begin()));
    return ids;
  };

  std::vector<std::array<int, 3>> triangles;
  for (const Group& g : groups) {
    EarClipper clipper(&triangles);
    const int outer_node = clipper.AddRing(g.outer, ids_of(g.outer));
    std::vector<int> holes;
    for (const auto& ring : g.holes) holes.push_back(clipper.AddRing(ring, ids_of(ring)));
    clipper.Triangulate(outer_node, holes);
  }

  const auto merged = MergeTriangles(triangles, all_points, kMinPieceTurnDistance * scale);
  for (const auto& ids : merged) {
    Polygon piece;
    piece.reserve(ids.size());
    for (int id : ids) {
      const IntPoint2 ip = all_points[static_cast<std::size_t>(id)];
      piece.emplace_back(static_cast<float>(cx + static_cast<double>(ip.x) / scale),
                         static_cast<float>(cy + static_cast<double>(ip.y) / scale));
    }
    if (FinishPiece(piece, 1)) result.push_back(std::move(piece));
  }
  return result;
}

}  // namespace engine::geometry::detail
