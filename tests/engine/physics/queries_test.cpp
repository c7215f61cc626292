// Point and ray queries against the world.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/physics/layer_mask.hpp"
#include "tests/engine/physics/physics_scene.hpp"

using namespace engine;
using World = physics_test::World;

// Builds small scenes with the World fixture and asserts on what the static Physics2D queries find
// in them. No test here steps the simulation, so a change of layer, depth or enabled state has to
// show in the very next query. Masks are bit sets, one bit per layer, and the last test reads them
// from scratch scene files through a described field.
TEST(QueryTest, OverlapPointHonoursMaskDepthTriggersAndEdges) {
  World s;
  SceneObject* back = s.Box("Back", {0, 0}, {4, 4});
  SceneObject* front = s.Box("Front", {0, 0}, {2, 2});
  front->transform()->localPosition.z = -1;  // nearer the camera
  front->GetComponent<Collider2D>()->SetIsTrigger(true);
  front->layer = 9;
  SceneObject* wire = s.Object("Wire", {0, 3});
  // The points are local to the object at (0, 3), so the edge runs from (-5, 3) to (5, 3).
  wire->AddComponent<EdgeCollider2D>()->SetPoints({{-5, 0}, {5, 0}});
  SceneObject* ball = s.Ball("Ball", {5, 0});
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);

  auto* backC = back->GetComponent<Collider2D>();
  auto* frontC = front->GetComponent<Collider2D>();
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), frontC);         // triggers count; nearest wins
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, 1 << 0), backC);  // Front's layer masked out
  // Front reaches 1 from the centre and Back reaches 2, so 1.5 lies in Back alone.
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), backC);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);  // on the edge: edges enclose nothing
  EXPECT_EQ(Physics2D::OverlapPoint({0, 2.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5.2f, 0}), ball->GetComponent<Collider2D>());
  EXPECT_TRUE(backC->OverlapPoint({-1.9f, 1.9f}));
  EXPECT_FALSE(backC->OverlapPoint({-2.1f, 0}));
  // Depth changes count at once; a disabled collider is not there.
  front->transform()->localPosition.z = 1;
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), backC);
  backC->SetEnabled(false);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), frontC);
  // The "Ignore Raycast" layer is left out unless asked for.
  front->layer = 2;
  // Back is still disabled, so with Front on layer 2 the default mask leaves nothing to find.
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, Physics2D::kAllLayers), frontC);
  EXPECT_EQ(Physics2D::OverlapPoint({NAN, 0}), nullptr);
}

TEST(QueryTest, ZeroLengthRayMeansThePointAndRaysHitTheFirstCollider) {
  World s;
  SceneObject* wall = s.Box("Wall", {3, 0}, {1, 4});
  SceneObject* far = s.Box("Far", {6, 0}, {1, 4});
  auto* wallC = wall->GetComponent<Collider2D>();
  RaycastHit2D inside = Physics2D::Raycast({3, 1}, {0, 0});
  EXPECT_EQ(inside.collider, wallC);
  EXPECT_EQ(inside.point, (Vector2{3, 1}));
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {0, 0}));
  // The direction is not of unit length: the wall's near face is at 3 - 0.5 = 2.5, and the
  // distance must come out as 2.5 world units, not 1.25 direction lengths.
  RaycastHit2D hit = Physics2D::Raycast({0, 1}, {2, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, wallC);
  EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
  EXPECT_FALSE(Physics2D::Raycast({0, 1}, {1, 0}, 2.0f));  // too short
  EXPECT_EQ(Physics2D::Raycast({0, 1}, {1, 0}, Physics2D::kInfinity, ~(1 << 0)).collider, nullptr);
  wall->layer = 4;
  // With the wall moved to layer 4 the mask lets the ray through to Far, still on layer 0.
  EXPECT_EQ(Physics2D::Raycast({0, 1}, {1, 0}, 100, 1 << 0).collider,
            far->GetComponent<Collider2D>());
}

namespace {
class Prober : public Component {
  SCRIBBALL_TYPE(Prober)
 public:
  static void Describe(TypeBuilder<Prober>& t) { t.Field("layerMask", &Prober::layerMask); }
  LayerMask layerMask;
};
}  // namespace

TEST(QueryTest, LayerMasksReadAsNumbersOrLayerNames) {
  RegisterType<Prober>();
  testing_support::ScratchAssets assets;
  assets.Write("scenes/Masks.json", R"({"objects": [
    {"name": "ByName", "components": [{"type": "Prober", "layerMask": ["Drawing", "Obstacle"]}]},
    {"name": "ByNumber", "components": [{"type": "Prober", "layerMask": 5}]}
  ]})");
  assets.Write("scenes/BadMask.json", R"({"objects": [
    {"name": "Bad", "components": [{"type": "Prober", "layerMask": ["Drawing", "Lava"]}]}
  ]})");
  testing_support::Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Masks"), "");
  LayerMask byName = h->Find("ByName")->GetComponent<Prober>()->layerMask;
  // The two names stand for bits 9 and 11: 512 + 2048 = 2560.
  EXPECT_EQ(byName.value, (1 << 9) | (1 << 11));
  EXPECT_TRUE(byName.Contains(9));
  EXPECT_FALSE(byName.Contains(10));
  // GetMask passes over the unknown name, while a scene file holding one fails to load, as checked
  // last.
  EXPECT_EQ(LayerMask::GetMask({"Drawing", "Obstacle", "Lava"}).value, byName.value);
  // A number is taken as the bits themselves: 5 is layers 0 and 2, not layer 5.
  EXPECT_EQ(h->Find("ByNumber")->GetComponent<Prober>()->layerMask.value, 5);
  EXPECT_EQ(
      h.LoadScene("BadMask"),
      "assets/scenes/BadMask.json: /objects/0/components/0/layerMask/1: no physics layer \"Lava\"");
}
