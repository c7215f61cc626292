// Counts that a file sets are bounded far beyond any level, with one short line naming
// the file and the JSON path; what is taken stays within what Box2D and the loader can do.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <random>
#include <string>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// A scene of one static collider of the given type with n points, on a circle (dense: a
// tiny one, so every segment overlaps every other) or at random.
std::string ColliderScene(const std::string& type, size_t n, bool circle, float radius = 0.01f,
                          unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> spread(-3, 3);
  std::string points;
  for (size_t i = 0; i < n; ++i) {
    float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    float x = circle ? radius * std::cos(a) : spread(rng);
    float y = circle ? radius * std::sin(a) : spread(rng);
    points += (i ? ", [" : "[") + std::to_string(x) + ", " + std::to_string(y) + "]";
  }
  return R"({"objects": [{"name": "Shape", "components": [{"type": ")" + type +
         R"(", "points": [)" + points +
         R"(]}]}, {"name": "Ball", "transform": {"position": [0, 0]}, "components": [
           {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.5}]}]})";
}

}  // namespace

TEST(LoadBoundsTest, ColliderPointCountsAreBounded) {
  ScratchAssets assets;
  assets.Write("scenes/Edge.json", ColliderScene("EdgeCollider2D", 50000, true));
  assets.Write("scenes/EdgeMost.json",
               ColliderScene("EdgeCollider2D", EdgeCollider2D::kMaxPoints, true));
  assets.Write("scenes/Polygon.json", ColliderScene("PolygonCollider2D", 20000, false));
  assets.Write("scenes/PolygonMost.json",
               ColliderScene("PolygonCollider2D", PolygonCollider2D::kMaxPoints, true, 2));
  Harness h(assets.path());
  EXPECT_EQ(h.LoadScene("Edge"),
            "assets/scenes/Edge.json: /objects/0/components/0/points: more than 4096 items "
            "(50000)");
  EXPECT_EQ(h.LoadScene("Polygon"),
            "assets/scenes/Polygon.json: /objects/0/components/0/points: more than 256 items "
            "(20000)");
  // The most a file may give loads and steps: a dense chain of that many segments and an
  // outline of that many points.
  ASSERT_EQ(h.LoadScene("EdgeMost"), "");
  h.Step(3);
  ASSERT_EQ(h.LoadScene("PolygonMost"), "");
  h.Step(3);
  auto* polygon = h->Find("Shape")->GetComponent<PolygonCollider2D>();
  ASSERT_NE(polygon, nullptr);
  EXPECT_FALSE(polygon->pieces().empty());
}

TEST(LoadBoundsTest, PrefabFanOutIsBoundedByObjectsPerLoad) {
  // Sixteen prefabs, each holding eight instances of the next: within the depth limit,
  // but 8^15 objects.
  ScratchAssets assets;
  for (int i = 0; i < 16; ++i) {
    std::string children;
    for (int k = 0; i < 15 && k < 8; ++k)
      children +=
          (k ? ", " : "") + std::string(R"({"prefab": "Fan)") + std::to_string(i + 1) + "\"}";
    assets.Write("prefabs/Fan" + std::to_string(i) + ".json",
                 R"({"name": "F", "children": [)" + children + "]}");
  }
  assets.Write("scenes/Fan.json", R"({"objects": [{"prefab": "Fan0"}]})");
  Harness h(assets.path());
  std::string error = h.LoadScene("Fan");
  EXPECT_NE(error.find("more than 20000 objects in one load"), std::string::npos) << error;
  EXPECT_EQ(error.rfind("assets/prefabs/Fan", 0), 0u) << error;
  EXPECT_LT(error.size(), 200u);
  EXPECT_EQ(h->scenes().size(), 0u);
}

// Asset names are checked as text; a symbolic link inside the assets folder must still
// not reach a file outside it. What is not a file, and pictures larger than the image
// library should be handed, are refused with one line naming the file.
TEST(LoadBoundsTest, AssetFilesAreRegularFilesInsideTheFolderOfBoundedSize) {
  ScratchAssets assets;
  testing_support::TempDir outside;
  auto secret = outside.Write("Secret.json", R"({"name": "Secret"})");
  std::filesystem::create_symlink(secret, assets.path() / "prefabs" / "Secret.json");
  std::filesystem::create_symlink(outside.path(), assets.path() / "prefabs" / "Out");
  assets.Write("prefabs/Inner.json", R"({"name": "Inner"})");
  std::filesystem::create_symlink(assets.path() / "prefabs" / "Inner.json",
                                  assets.path() / "prefabs" / "Alias.json");
  std::filesystem::create_directories(assets.path() / "scenes" / "Folder.json");
  // A PNG header declaring 100000 x 100000 pixels.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\x01\x86\xa0\x08\x06\0\0\0", 29);
  assets.Write("resources/sprites/Huge.png", png);
  assets.Write("resources/sprites/Fake.png", "GIF89a, not a PNG at all");
  // 8192 x 8192: within the side, but 256 MiB once decoded.
  assets.Write(
      "resources/sprites/Dense.png",
      std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\0\0\0\x20\0\x08\x06\0\0\0", 29));
  struct Case {
    std::string scene, error;
  };
  std::vector<Case> cases{
      {R"({"objects": [{"prefab": "Secret"}]})",
       "assets/prefabs/Secret.json: a link that leads outside the assets folder"},
      {R"({"objects": [{"prefab": "Out/Secret"}]})",
       "assets/prefabs/Out/Secret.json: a link that leads outside the assets folder"},
      {R"({"objects": [{"components": [{"type": "SpriteRenderer", "sprite": "Huge"}]}]})",
       "assets/resources/sprites/Huge.png: a picture of 100000x100000 pixels; at most 8192 a "
       "side"},
      {R"({"objects": [{"components": [{"type": "SpriteRenderer", "sprite": "Dense"}]}]})",
       "assets/resources/sprites/Dense.png: a picture of 8192x8192 pixels; at most 4194304 "
       "pixels in all"},
      {R"({"objects": [{"components": [{"type": "SpriteRenderer", "sprite": "Fake"}]}]})",
       "assets/resources/sprites/Fake.png: not a PNG file"},
  };
  Harness h(assets.path());
  for (auto& c : cases) {
    assets.Write("scenes/Case.json", c.scene);
    std::string error = h.LoadScene("Case");
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
  assets.Write("scenes/Case.json", R"({"objects": [{"prefab": "Alias"}]})");
  EXPECT_EQ(h.LoadScene("Case"), "");  // a link that stays inside is fine
  EXPECT_EQ(h.LoadScene("Folder"), "assets/scenes/Folder.json: a folder, not a file");
  std::string longName(5000, 'n');
  std::string error = h.LoadScene(longName);
  EXPECT_NE(error.find("not a scene name"), std::string::npos) << error;
  EXPECT_LT(error.size(), 200u);
}

TEST(LoadBoundsTest, DynamicBodiesPerLoadAreBounded) {
  const size_t most = Rigidbody2D::kMaxDynamicPerLoad;
  // n bodies of the given type, each a small circle of its own.
  auto bodies = [](size_t n, const std::string& type) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
      out += (i ? ", " : "") + std::string(R"({"name": "B", "transform": {"position": [)") +
             std::to_string(i % 40) + ", " + std::to_string(i / 40) +
             R"(]}, "components": [{"type": "Rigidbody2D", "bodyType": ")" + type +
             R"("}, {"type": "CircleCollider2D", "radius": 0.2}]})";
    return out;
  };
  ScratchAssets assets;
  assets.Write("scenes/Over.json", "{\"objects\": [" + bodies(most + 1, "DYNAMIC") + "]}");
  assets.Write("scenes/Most.json", "{\"objects\": [" + bodies(most, "DYNAMIC") + ", " +
                                       bodies(most + 100, "KINEMATIC") + "]}");
  // Within the bound in the prefab, over it once the scene holds the prefab twice.
  assets.Write("prefabs/Heap.json",
               "{\"name\": \"Heap\", \"children\": [" + bodies(most / 2 + 1, "DYNAMIC") + "]}");
  assets.Write("scenes/Twice.json", R"({"objects": [{"prefab": "Heap"}, {"prefab": "Heap"}]})");
  Harness h(assets.path());
  const std::string over = " /: more than " + std::to_string(most) + " dynamic bodies in one load";
  EXPECT_EQ(h.LoadScene("Over"), "assets/scenes/Over.json:" + over);
  EXPECT_EQ(h.LoadScene("Twice"), "assets/scenes/Twice.json:" + over);
  ASSERT_EQ(h.LoadScene("Most"), "");
  h.Step(3);
}

TEST(LoadBoundsTest, NestingAndRepeatedKeysAreRefusedWhileParsing) {
  ScratchAssets assets;
  // Nothing but brackets, far deeper than any file of ours.
  assets.Write("scenes/Brackets.json",
               "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  // The deepest tree the loader builds still parses; the 257th key of one object does not
  // ("type" and k0 to k255).
  std::string tree = R"({"name": "Leaf"})";
  for (int level = 0; level < 99; ++level) tree = R"({"name": "N", "children": [)" + tree + "]}";
  assets.Write("scenes/Tree.json", R"({"objects": [)" + tree + "]}");
  assets.Write("scenes/Twice.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Camera"}], "name": "B"}]})");
  assets.Write("prefabs/Twice.json", R"({"name": "P", "tag": "x", "tag": "y"})");
  assets.Write("scenes/UsesPrefab.json", R"({"objects": [{"prefab": "Twice"}]})");
  assets.Write("resources/Twice.json", R"({"type": "ZoPool", "type": "ZoPool"})");
  std::string keys;
  for (int i = 0; i <= 256; ++i) keys += fmt::format(R"(, "k{}": 0)", i);
  assets.Write("scenes/Keys.json",
               R"({"objects": [{"name": "A", "components": [{"type": "Camera")" + keys + "}]}]}");
  assets.Write("scenes/Bytes.json", "{\"objects\": [{\"name\": \"\xff\xfe\x01\"}]}");
  Harness h(assets.path());
  std::string brackets = h.LoadScene("Brackets");
  EXPECT_TRUE(brackets.starts_with("assets/scenes/Brackets.json: /objects/0/0/0/")) << brackets;
  EXPECT_TRUE(brackets.ends_with(": nested deeper than 256 levels")) << brackets;
  EXPECT_EQ(h.LoadScene("Tree"), "");
  EXPECT_EQ(h.LoadScene("Keys"),
            "assets/scenes/Keys.json: /objects/0/components/0/k255: more than 256 keys in one "
            "object");
  EXPECT_EQ(h.LoadScene("Twice"),
            "assets/scenes/Twice.json: /objects/0/name: key \"name\" given twice in one object");
  EXPECT_EQ(h.LoadScene("UsesPrefab"),
            "assets/prefabs/Twice.json: /tag: key \"tag\" given twice in one object");
  try {
    h->resources().ReadJson(assets.path() / "resources" / "Twice.json");
    ADD_FAILURE() << "a data asset with a key given twice was read";
  } catch (const LoadError& e) {
    EXPECT_STREQ(e.what(),
                 "assets/resources/Twice.json: /type: key \"type\" given twice in one object");
  }
  // Bytes that are not UTF-8 and control characters are shown escaped.
  std::string bytes = h.LoadScene("Bytes");
  EXPECT_NE(bytes.find("\\xff"), std::string::npos) << bytes;
  for (char c : bytes) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << bytes;
}
