/*
 * Collects shapes and lines as triangles in target pixels and hands them to a render target. Each
 * shape picks a batch with UseTexture, adds its vertices, then adds indices that point at them;
 * batches are runs of that index list in drawing order, or refer to a kept mesh. Lines are built
 * by Band and copied in through Append. Flush notes everything for the target's digest, draws
 * through GL or SDL, and empties the list. The feather width and the keep-meshes switch are read
 * as shapes are added, so they must be set first.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/band.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_target.hpp"

namespace engine {

namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Twice the signed area: the square (0,0), (1,0), (1,1), (0,1) gives 2, and the same points in
// reverse give -2. Callers use the sign to tell the winding.
float Shoelace(std::span<const Vector2> p) {
  float s = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) s += Vector2::Cross(p[i], p[(i + 1) % n]);
  return s;
}

// Outward normal of edge a->b of a polygon with positive shoelace area.
Vector2 OutwardNormal(Vector2 a, Vector2 b) {
  Vector2 d = (b - a).Normalized();
  return {d.y, -d.x};
}

bool PointInTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  float d1 = Vector2::Cross(b - a, p - a), d2 = Vector2::Cross(c - b, p - b),
        d3 = Vector2::Cross(a - c, p - c);
  return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

}  // namespace

SDL_Color ToSdlColor(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

int DrawList::SegmentsFor(float radiusPixels, float angleRadians) {
  // Keep the chord's distance from the arc under a quarter pixel.
  float r = std::max(radiusPixels, 0.5f);
  // A chord across angle s lies at most r * (1 - cos(s / 2)) from its arc, and setting that to
  // 0.25 gives this step. For r = 10 it is 2 * acos(0.975), about 0.448 radians, so a full circle
  // takes 15 segments.
  float step = 2.0f * std::acos(std::clamp(1.0f - 0.25f / r, -1.0f, 1.0f));
  // A huge radius brings the step down to zero; the negated test catches NaN too, so the division
  // below stays finite.
  if (!(step > 0.01f)) step = 0.01f;
  int n = static_cast<int>(std::ceil(std::fabs(angleRadians) / step));
  return std::clamp(n, 1, 256);
}

// Continues the last batch when the texture is the same. A kept mesh's batch is not continued,
// even for a null texture, because its triangles live in the mesh and not in this list's indices.
void DrawList::UseTexture(const TargetTexture* texture) {
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().mesh)
    batches_.push_back({texture, indices_.size(), 0, nullptr, {}});
}

int DrawList::AddVertex(Vector2 p, SDL_Color c, Vector2 uv) {
  vertices_.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
  return static_cast<int>(vertices_.size() - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
  batches_.back().indexCount += 3;
}

void DrawList::Rim(std::span<const Vector2> outline) {
  // outline has positive shoelace area; its vertices were added last, in order.
  if (feather_ <= 0) return;
  size_t n = outline.size();
  // The outline's own vertices serve as the rim's inner side, so no vertex may be added between
  // them and this call.
  int first = static_cast<int>(vertices_.size() - n);
  int outer0 = static_cast<int>(vertices_.size());
  for (size_t i = 0; i < n; ++i) {
    Vector2 prev = outline[(i + n - 1) % n], cur = outline[i], next = outline[(i + 1) % n];
    Vector2 n0 = OutwardNormal(prev, cur), n1 = OutwardNormal(cur, next);
    // For unit normals, (n0 + n1) / (1 + n0.n1) points to where both edges meet once moved out by
    // one: normals (0,-1) and (1,0) give (1,-1). Where the outline nearly doubles back the divisor
    // nears zero, so one edge's normal stands in.
    float denom = 1.0f + Vector2::Dot(n0, n1);
    Vector2 miter = denom > 0.05f ? (n0 + n1) / denom : n0;
    float len = miter.Magnitude();
    if (len > 3.0f) miter = miter * (3.0f / len);
    // Taken by value, because AddVertex may reallocate vertices_ while it grows.
    SDL_Vertex v = vertices_[first + i];
    AddVertex(cur + miter * feather_, Transparent(v.color), {v.tex_coord.x, v.tex_coord.y});
  }
  for (size_t i = 0; i < n; ++i) {
    int a = first + static_cast<int>(i), b = first + static_cast<int>((i + 1) % n);
    int oa = outer0 + static_cast<int>(i), ob = outer0 + static_cast<int>((i + 1) % n);
    AddTriangle(a, oa, ob);
    AddTriangle(a, ob, b);
  }
}

// Merges close points, turns the outline to positive area, triangulates it and adds the rim. One
// non-finite coordinate drops the whole polygon, as do fewer than three remaining points or almost
// no area.
void DrawList::FillPolygon(std::span<const Vector2> outline, SDL_Color color) {
  std::vector<Vector2> pts;
  pts.reserve(outline.size());
  for (Vector2 p : outline)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return;
    else if (pts.empty() || Vector2::Distance(pts.back(), p) > kMergeDistance)
      pts.push_back(p);
  // An outline that repeats its first point at the end would otherwise keep an edge of no length,
  // which has no normal for the rim.
  while (pts.size() > 1 && Vector2::Distance(pts.back(), pts.front()) <= kMergeDistance)
    pts.pop_back();
  if (pts.size() < 3) return;
  float area = Shoelace(pts);
  if (std::fabs(area) < 1e-4f) return;
  if (area < 0) std::reverse(pts.begin(), pts.end());

  UseTexture(nullptr);
  int first = static_cast<int>(vertices_.size());
  for (Vector2 p : pts) AddVertex(p, color);
  size_t n = pts.size();

  bool convex = true;
  for (size_t i = 0; i < n && convex; ++i)
    if (Vector2::Cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]) < -1e-4f)
      convex = false;
  if (convex) {
    for (size_t i = 1; i + 1 < n; ++i)
      AddTriangle(first, first + static_cast<int>(i), first + static_cast<int>(i + 1));
  } else {
    // Ear clipping; a polygon that has no ear left (it crosses itself) is closed with a fan.
    std::vector<int> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<int>(i);
    size_t guard = 0;
    // Each round cuts one ear and leaves the ring a vertex shorter; at three vertices the fan
    // below adds the last triangle. The guard counts the corners passed over, which bounds the
    // search on awkward outlines.
    while (ring.size() > 3 && guard < n * n) {
      bool clipped = false;
      for (size_t i = 0; i < ring.size(); ++i, ++guard) {
        size_t m = ring.size();
        int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
        Vector2 a = pts[ia], b = pts[ib], c = pts[ic];
        if (Vector2::Cross(b - a, c - b) <= 0) continue;  // reflex or flat
        bool empty = true;
        for (int j : ring)
          if (j != ia && j != ib && j != ic && PointInTriangle(pts[j], a, b, c)) {
            empty = false;
            break;
          }
        if (!empty) continue;
        AddTriangle(first + ia, first + ib, first + ic);
        ring.erase(ring.begin() + static_cast<long>(i));
        clipped = true;
        break;
      }
      if (!clipped) break;
    }
    for (size_t i = 1; i + 1 < ring.size(); ++i)
      AddTriangle(first + ring[0], first + ring[i], first + ring[i + 1]);
  }
  Rim(pts);
}

void DrawList::FillCircle(Vector2 centre, float radius, SDL_Color color) {
  if (!(radius > 0)) return;
  int n = std::max(8, SegmentsFor(radius, 2 * kPi));
  std::vector<Vector2> pts(n);
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    pts[i] = centre + Vector2{std::cos(a), std::sin(a)} * radius;
  }
  FillPolygon(pts, color);
}

void DrawList::FillRect(float x, float y, float w, float h, SDL_Color color) {
  if (w <= 0 || h <= 0) return;
  UseTexture(nullptr);
  int a = AddVertex({x, y}, color), b = AddVertex({x + w, y}, color),
      c = AddVertex({x + w, y + h}, color), d = AddVertex({x, y + h}, color);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void DrawList::FillGradientFan(Vector2 centre, std::span<const Vector2> rim, SDL_Color inner,
                               SDL_Color outer) {
  if (rim.size() < 3) return;
  UseTexture(nullptr);
  int c = AddVertex(centre, inner);
  int first = static_cast<int>(vertices_.size());
  for (Vector2 p : rim) AddVertex(p, outer);
  int n = static_cast<int>(rim.size());
  for (int i = 0; i < n; ++i) AddTriangle(c, first + i, first + (i + 1) % n);
}

void DrawList::StrokePolyline(std::span<const Vector2> points, float width, SDL_Color color,
                              bool closed) {
  std::vector<float> widths(points.size(), width);
  std::vector<SDL_Color> colors(points.size(), color);
  StrokePolyline(points, widths, colors, closed);
}

void DrawList::StrokePolyline(std::span<const Vector2> points, std::span<const float> widths,
                              std::span<const SDL_Color> colors, bool closed) {
  // Made afresh each time; the band's lists are kept for the next line.
  static thread_local Band band;
  // Without the reset, Build would compare this line with the one before and keep triangles they
  // share.
  band.Reset();
  band.Build(points, widths, colors, closed, feather_);
  Append(band.mesh(), nullptr);
}

void DrawList::TexturedQuad(const TargetTexture* texture, const Vector2 corners[4],
                            const Vector2 uv[4], SDL_Color color, bool feathered) {
  std::vector<Vector2> pts(corners, corners + 4);
  std::vector<Vector2> uvs(uv, uv + 4);
  float area = Shoelace(pts);
  if (std::fabs(area) < 1e-4f) return;
  // Corners and texture coordinates are reversed together, so each corner keeps its own coordinate
  // when a mirrored quad is turned round for Rim.
  if (area < 0) {
    std::reverse(pts.begin(), pts.end());
    std::reverse(uvs.begin(), uvs.end());
  }
  UseTexture(texture);
  int first = static_cast<int>(vertices_.size());
  for (int i = 0; i < 4; ++i) AddVertex(pts[i], color, uvs[i]);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
  if (feathered) Rim(pts);
}

void DrawList::AddMesh(const Mesh& mesh, const Affine2& move) {
  if (mesh.indices.empty() && mesh.rim.empty()) return;
  if (!keepMeshes_) return Append(mesh, &move);
  // This batch has no indices of its own: it holds the mesh's address, and keptIndices_ carries
  // its triangles into triangleCount.
  batches_.push_back({nullptr, indices_.size(), 0, &mesh, move});
  keptIndices_ += mesh.indices.size() + mesh.rim.size();
}

void DrawList::Append(const Mesh& mesh, const Affine2* move) {
  if (mesh.indices.empty() && mesh.rim.empty()) return;
  UseTexture(nullptr);
  const int first = static_cast<int>(vertices_.size());
  if (move) {
    vertices_.reserve(vertices_.size() + mesh.vertices.size());
    for (SDL_Vertex v : mesh.vertices) {
      Vector2 p = move->Apply({v.position.x, v.position.y});
      v.position = {p.x, p.y};
      vertices_.push_back(v);
    }
  } else {
    vertices_.insert(vertices_.end(), mesh.vertices.begin(), mesh.vertices.end());
  }
  indices_.reserve(indices_.size() + mesh.indices.size() + mesh.rim.size());
  // Mesh indices count from the mesh's own first vertex: with 100 vertices already in the list,
  // index 3 becomes 103. The rim goes last, to be drawn over the solid triangles.
  for (int i : mesh.indices) indices_.push_back(first + i);
  for (int i : mesh.rim) indices_.push_back(first + i);
  batches_.back().indexCount += mesh.indices.size() + mesh.rim.size();
}

void DrawList::Flush(RenderTarget& target) {
  target.Note(vertices_.data(), vertices_.size() * sizeof(SDL_Vertex));
  target.Note(indices_.data(), indices_.size() * sizeof(int));
  // A kept mesh's vertices are not in the lists noted above. Its serial and version stand for
  // them, so a changed mesh changes the digest even when the lists are equal.
  for (const Batch& b : batches_) {
    const uint64_t fields[5] = {reinterpret_cast<uintptr_t>(b.texture), b.firstIndex, b.indexCount,
                                b.mesh ? b.mesh->serial : 0, b.mesh ? b.mesh->version : 0};
    target.Note(fields, sizeof fields);
    target.Note(&b.move, sizeof b.move);
  }
  // A dry pass needs only the notes, but the list is emptied all the same, or the real pass would
  // draw these shapes twice.
  if (target.dry()) {
    Clear();
    return;
  }
  if (GlDevice* gl = target.gl()) {
    gl->Draw(*this);
  } else if (SDL_Renderer* renderer = target.renderer(); renderer && !indices_.empty()) {
    auto draw = [&](const TargetTexture* texture, size_t first, size_t count, bool blend) {
      SDL_SetRenderDrawBlendMode(renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(renderer, texture ? texture->sdl : nullptr, vertices_.data(),
                         static_cast<int>(vertices_.size()), indices_.data() + first,
                         static_cast<int>(count));
    };
    // Opaque triangles are drawn without blending, which gives the same pixels: SDL's
    // software renderer then fills them in place, where it blends each blended triangle
    // through an image of its own.
    auto opaque = [&](size_t i) {
      return vertices_[indices_[i]].color.a == 255 && vertices_[indices_[i + 1]].color.a == 255 &&
             vertices_[indices_[i + 2]].color.a == 255;
    };
    for (const Batch& b : batches_) {
      if (b.indexCount == 0) continue;
      if (b.texture) {
        draw(b.texture, b.firstIndex, b.indexCount, true);
        continue;
      }
      const size_t end = b.firstIndex + b.indexCount;
      // Splits the batch into runs of opaque and of blended triangles without reordering them,
      // since later triangles must still cover earlier ones. One vertex with alpha below 255, as
      // on a rim's outer side, makes its whole triangle a blended one.
      for (size_t i = b.firstIndex; i < end;) {
        const bool solid = opaque(i);
        size_t j = i + 3;
        while (j < end && opaque(j) == solid) j += 3;
        draw(nullptr, i, j - i, !solid);
        i = j;
      }
    }
  }
  Clear();
}

void DrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  batches_.clear();
  keptIndices_ = 0;
}

}  // namespace engine
