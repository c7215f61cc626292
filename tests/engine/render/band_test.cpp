// A band built again redoes only its changed end: grown point by point, shortened or
// changed, it holds exactly the triangles of the band built at once from the same points,
// and what it says it kept is the version before's, untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/band.hpp"

using namespace engine;

namespace {

struct Line {
  std::vector<Vector2> points;
  std::vector<float> widths;
  std::vector<SDL_Color> colors;
};

bool SameVertices(const std::vector<SDL_Vertex>& a, const std::vector<SDL_Vertex>& b, size_t n) {
  return a.size() >= n && b.size() >= n &&
         (n == 0 || std::memcmp(a.data(), b.data(), n * sizeof(SDL_Vertex)) == 0);
}

void ExpectBuiltAtOnce(const DrawList::Mesh& mesh, const Line& line, float feather) {
  Band once;
  once.Build(line.points, line.widths, line.colors, false, feather);
  const DrawList::Mesh& m = once.mesh();
  ASSERT_EQ(mesh.vertices.size(), m.vertices.size());
  EXPECT_TRUE(SameVertices(mesh.vertices, m.vertices, m.vertices.size()));
  EXPECT_EQ(mesh.indices, m.indices);
  EXPECT_EQ(mesh.rim, m.rim);
}

// A line drawn by hand: gentle bends, sharp zigzags, a hairpin, steps shorter than the
// points merge over, wide short segments whose quads fold, and widths under the rim's.
Line HandDrawn() {
  Line line;
  Vector2 p{40, 300};
  float heading = 0;
  for (int i = 0; i < 90; ++i) {
    float step = 9.0f, width = 10.0f + 8.0f * std::sin(0.2f * static_cast<float>(i));
    if (i % 17 == 5) {
      step = 0.03f;  // merged into the point before
    } else if (i >= 30 && i < 40) {
      heading += i % 2 ? 2.4f : -2.4f;  // zigzag
    } else if (i == 50) {
      heading += 3.1f;  // hairpin
    } else if (i >= 60 && i < 68) {
      // Steps far shorter than the band is wide, gently turning: mitred corners fold quads.
      step = 2.0f;
      width = 24.0f;
      heading += i % 2 ? 0.45f : -0.45f;
    } else {
      heading += 0.08f * std::sin(0.3f * static_cast<float>(i));
    }
    p = p + Vector2{std::cos(heading), std::sin(heading)} * step;
    line.points.push_back(p);
    line.widths.push_back(i >= 70 && i < 75 ? 0.4f : width);
    line.colors.push_back({static_cast<uint8_t>(40 + i), 90, 200, 255});
  }
  return line;
}

}  // namespace

TEST(BandTest, AGrowingBandKeepsItsTrianglesAndEndsAsTheBandBuiltAtOnce) {
  const Line whole = HandDrawn();
  for (float feather : {1.0f, 0.0f}) {
    SCOPED_TRACE(feather);
    Band band;
    Line line;
    DrawList::Mesh before;
    size_t rewritten = 0;
    for (size_t n = 1; n <= whole.points.size(); ++n) {
      SCOPED_TRACE(n);
      line.points.assign(whole.points.begin(), whole.points.begin() + n);
      line.widths.assign(whole.widths.begin(), whole.widths.begin() + n);
      line.colors.assign(whole.colors.begin(), whole.colors.begin() + n);
      band.Build(line.points, line.widths, line.colors, false, feather);
      const DrawList::Mesh& m = band.mesh();
      ExpectBuiltAtOnce(m, line, feather);
      // What it kept is the version before's, as the GPU holds it.
      EXPECT_TRUE(SameVertices(m.vertices, before.vertices, m.kept.vertices));
      ASSERT_LE(m.kept.indices, before.indices.size());
      ASSERT_LE(m.kept.rim, before.rim.size());
      EXPECT_TRUE(std::equal(m.indices.begin(), m.indices.begin() + m.kept.indices,
                             before.indices.begin()));
      EXPECT_TRUE(std::equal(m.rim.begin(), m.rim.begin() + m.kept.rim, before.rim.begin()));
      if (n > 8) rewritten = std::max(rewritten, m.vertices.size() - m.kept.vertices);
      before = m;
    }
    // Only the end is made again, however long the band has grown.
    EXPECT_GT(before.vertices.size(), 5 * rewritten);
  }
}

TEST(BandTest, AShortenedOrChangedBandIsTheBandBuiltAtOnce) {
  Line line = HandDrawn();
  Band band;
  band.Build(line.points, line.widths, line.colors, false, 1.0f);
  const uint64_t version = band.mesh().version;
  EXPECT_FALSE(band.Build(line.points, line.widths, line.colors, false, 1.0f));
  EXPECT_EQ(band.mesh().version, version);

  struct Change {
    const char* what;
    void (*make)(Line&);
  };
  const Change changes[] = {
      {"the last points dropped",
       [](Line& l) {
         l.points.resize(80);
         l.widths.resize(80);
         l.colors.resize(80);
       }},
      {"a point in the middle moved",
       [](Line& l) {
         l.points[40] = l.points[40] + Vector2{3, -5};
       }},
      {"recoloured",
       [](Line& l) {
         for (SDL_Color& c : l.colors) c.g = 10;
       }},
      {"down to one point",
       [](Line& l) {
         l.points.resize(1);
         l.widths.resize(1);
         l.colors.resize(1);
       }},
      {"grown again from one", [](Line& l) { l = HandDrawn(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make(line);
    EXPECT_TRUE(band.Build(line.points, line.widths, line.colors, false, 1.0f));
    EXPECT_GT(band.mesh().version, version);
    ExpectBuiltAtOnce(band.mesh(), line, 1.0f);
  }
}
