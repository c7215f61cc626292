// The drawing loop with real physics: press, drag and release through the scripted
// pointer; strokes become bodies that fall, land and carry later strokes.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/layers.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "tests/support/harness.hpp"

using namespace game;
using engine::Vector2;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// A camera at the origin, a floor at y = -4, a wall at x = 1, the pointer and the drawing
// manager from their prefabs and, at the top, a no-drawing area placed after the pointer
// (where the pointer's own collider would win the pointer-over query if it could).
std::string Scene(const std::string& overlap, const std::string& extra = "") {
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Floor", "transform": {"position": [0, -4]}, "components": [{"type": "BoxCollider2D", "size": [6, 0.5]}]},
    {"name": "Wall", "layer": "Obstacle", "transform": {"position": [1, 0]},
     "components": [{"type": "BoxCollider2D", "size": [0.4, 3]}]},
    {"prefab": "MousePointer"},
    {"name": "NoDraw", "transform": {"position": [0, 4]},
     "components": [{"type": "BoxCollider2D", "size": [5, 1], "isTrigger": true}, {"type": "AreaChecker"}]},
    {"prefab": "DrawingManager", "components": [{"type": "DrawingManager", "overlapHandling": ")" +
         overlap + R"(", "layerMask": ["Obstacle"]}]})" + extra + R"(
  ]})";
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EventManager::ResetForTests();
    GameManager::ResetForTests();
    StaticData::ResetForTests();
    DrawingManager::ResetForTests();
  }
  void TearDown() override { EventManager::ResetForTests(); }

  void Open(const std::string& overlap = "None") {
    assets.Write("scenes/Draw.json", Scene(overlap));
    h = std::make_unique<Harness>(assets.path());
    ASSERT_EQ(h->LoadScene("Draw"), "");
    h->Step();
    dm = h->runtime().FindObjectOfType<DrawingManager>();
    ASSERT_NE(dm, nullptr);
  }
  engine::ScriptedInput& pointer() { return *engine::Input::script(); }
  engine::SceneObject* Body(const std::string& name) {
    for (auto* o : h->runtime().AllObjects())
      if (o->name == name && !o->IsDestroyed()) return o;
    return nullptr;
  }
  // Press at a, drag to b over the frames, release; runs all the frames.
  void Stroke(Vector2 a, Vector2 b, int frames = 30) {
    pointer().PressAt(a);
    pointer().Hold(3);  // let the pointer settle on the press point
    pointer().DragTo(b, frames);
    pointer().Hold(3);
    pointer().Release();
    h->Step(frames + 8);
  }

  ScratchAssets assets;
  std::unique_ptr<Harness> h;
  DrawingManager* dm = nullptr;
};

}  // namespace

TEST_F(DrawingTest, ATapMakesAndDiscardsDrawing0) {
  Open();
  EventManager::StartLevel();
  pointer().PressAt({0, 0});
  h->Step();
  ASSERT_NE(Body("Drawing0"), nullptr);
  EXPECT_EQ(DrawingManager::cloneNumber, 1);
  pointer().Release();
  h->Step();
  EXPECT_EQ(Body("Drawing0"), nullptr);
  EXPECT_EQ(DrawingManager::cloneNumber, 0);
  Stroke({-2, 1}, {0, 1});
  EXPECT_NE(Body("Drawing0"), nullptr);  // the number is reused
}

TEST_F(DrawingTest, AStrokeHangsWhileDrawnThenFallsLandsAndCarriesTheNext) {
  Open();
  EventManager::StartLevel();
  pointer().PressAt({-2, 0});
  pointer().Hold(3);
  pointer().DragTo({0, 0}, 20);
  h->Step(24);
  engine::SceneObject* first = Body("Drawing0");
  ASSERT_NE(first, nullptr);
  auto* body = first->GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(body->isKinematic());
  h->Step(30);  // held still: it does not fall
  EXPECT_NEAR(first->transform()->position().y, 0, 1e-4);
  pointer().Release();
  h->Step();
  EXPECT_FALSE(body->isKinematic());
  EXPECT_EQ(first->tag, "DynamicScribble");
  EXPECT_EQ(first->layer, engine::Layers::NameToLayer("Drawing"));
  h->Step(180);  // falls onto the floor (top at y = -3.75) and rests
  float restY = first->transform()->position().y;
  EXPECT_LT(restY, -3.0f);
  EXPECT_LT(std::fabs(body->velocity().y), 0.05f);

  Stroke({-2, -1}, {0, -1});
  engine::SceneObject* second = Body("Drawing1");
  ASSERT_NE(second, nullptr);
  h->Step(180);
  // It rests on the first stroke, above the floor by about a stroke width.
  float secondY = second->transform()->position().y;
  EXPECT_GT(secondY, restY + 0.08f);
  EXPECT_LT(std::fabs(second->GetComponent<engine::Rigidbody2D>()->velocity().y), 0.05f);
}

TEST_F(DrawingTest, StrokesDrawnEitherWayAreSolid) {
  Open();
  EventManager::StartLevel();
  Stroke({1.5f, 0}, {-2, 0});  // right to left
  Stroke({-2, 1}, {1.5f, 1});  // left to right
  for (const char* name : {"Drawing0", "Drawing1"}) {
    auto* collider = Body(name)->GetComponent<engine::PolygonCollider2D>();
    // A straight stroke becomes a few long pieces, whichever way it was drawn.
    EXPECT_GE(collider->shapeCount(), 1) << name;
    EXPECT_LE(collider->shapeCount(), 4) << name;
  }
  h->Step(240);
  // Both land on the floor (top at y = -3.75), one on the other, instead of falling
  // through it.
  for (const char* name : {"Drawing0", "Drawing1"}) {
    float y = Body(name)->GetComponent<engine::Rigidbody2D>()->worldCenterOfMass().y;
    EXPECT_GT(y, -3.8f) << name;
    EXPECT_LT(y, -3.3f) << name;
  }
}

TEST_F(DrawingTest, NothingStartsBeforeTheLevelOrOverANoDrawingArea) {
  Open();
  Stroke({-2, 0}, {0, 0});  // before the level-start event
  EXPECT_EQ(Body("Drawing0"), nullptr);
  EventManager::StartLevel();
  Stroke({-2, 4}, {0, 4});  // the press lands on the no-drawing area
  EXPECT_EQ(Body("Drawing0"), nullptr);
  EXPECT_FALSE(dm->firstDown);
  // The pointer comes to rest over the area first, its own collider under it.
  pointer().MoveTo({-1, 4}, 5);
  pointer().Idle(30);
  h->Step(35);
  EXPECT_EQ(StaticData::TouchInArea, 1);
  Stroke({-1, 4}, {1, 4});
  EXPECT_EQ(Body("Drawing0"), nullptr);
  Stroke({-2, 2.5f}, {0, 2.5f});  // just below it
  EXPECT_NE(Body("Drawing0"), nullptr);
}

TEST_F(DrawingTest, FollowTheEdgeSlidesAlongAWallInsteadOfEnteringIt) {
  Open("Follow_The_Edge");
  EventManager::StartLevel();
  pointer().PressAt({-1, 0});
  pointer().Hold(3);
  pointer().DragTo({2.5f, 0}, 40);  // straight through the wall at x = 0.8..1.2
  h->Step(44);
  ASSERT_GE(dm->newVerticies.size(), 3u);
  for (Vector2 p : dm->newVerticies) EXPECT_LT(p.x, 0.8f) << "a stroke point inside the wall";
  pointer().Release();
  h->Step();
}

TEST_F(DrawingTest, CutAfterCollisionShrinksTheLineBackToTheCutAtRelease) {
  Open("Cut_After_Collision");
  EventManager::StartLevel();
  pointer().PressAt({-1, 0});
  pointer().Hold(3);
  pointer().DragTo({2.5f, 0}, 40);
  h->Step(44);
  size_t bodyPoints = dm->newVerticies.size();
  size_t visible = dm->newVerticies_.size();
  EXPECT_GT(visible, bodyPoints);  // the line went on growing past the wall
  for (Vector2 p : dm->newVerticies) EXPECT_LT(p.x, 0.8f + 0.1f);
  auto* line = Body("Drawing0")->GetComponent<engine::LineRenderer>();
  EXPECT_EQ(line->positionCount(), static_cast<int>(visible));
  pointer().Release();
  h->Step();
  EXPECT_EQ(line->positionCount(), static_cast<int>(bodyPoints));
}

TEST_F(DrawingTest, TheLevelEndingMidDragFreezesTheStroke) {
  Open();
  EventManager::StartLevel();
  pointer().PressAt({-2, 0});
  pointer().Hold(3);
  pointer().DragTo({0, 0}, 20);
  h->Step(24);
  size_t points = dm->newVerticies.size();
  EventManager::FinishLevel(1);
  pointer().DragTo({2, 1}, 20);
  pointer().Release();
  h->Step(40);
  engine::SceneObject* body = Body("Drawing0");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(dm->newVerticies.size(), points);
  EXPECT_TRUE(body->GetComponent<engine::Rigidbody2D>()->isKinematic());
  EXPECT_NE(body->tag, "DynamicScribble");
  EXPECT_EQ(body->layer, engine::Layers::NameToLayer("OnDraw"));
}

TEST_F(DrawingTest, ANewLevelStartAfterAFrozenStrokeDrawsAFreshOne) {
  Open();
  EventManager::StartLevel();
  pointer().PressAt({-2, 0});
  pointer().DragTo({0, 0}, 20);
  h->Step(21);
  ASSERT_GT(dm->posCount, 10);
  EventManager::GameOver();  // frozen mid-drag
  pointer().Release();
  h->Step();
  EventManager::StartLevel();  // the level again, in the same scene
  pointer().PressAt({-2, 2});
  pointer().Hold(1);
  pointer().DragTo({-1, 2}, 10);
  h->Step(12);
  ASSERT_NE(Body("Drawing1"), nullptr);
  EXPECT_EQ(static_cast<size_t>(dm->posCount) + 1, dm->newVerticies_.size());
  EXPECT_GT(dm->newVerticies_.size(), 5u);
  EXPECT_EQ(dm->newVerticies_.front(), (Vector2{-2, 2}));
  EXPECT_EQ(Body("Drawing1")->GetComponent<engine::LineRenderer>()->positionCount(),
            dm->posCount + 1);
  pointer().Release();
  h->Step();
  EXPECT_EQ(Body("Drawing1")->tag, "DynamicScribble");
}

TEST_F(DrawingTest, AColourChangeRecoloursEveryStrokeAtOnce) {
  Open();
  EventManager::StartLevel();
  Stroke({-2, 1}, {0, 1});
  Stroke({-2, 2}, {0, 2});
  auto* a = Body("Drawing0")->GetComponent<engine::LineRenderer>();
  auto* b = Body("Drawing1")->GetComponent<engine::LineRenderer>();
  ASSERT_EQ(a->sharedMaterial, b->sharedMaterial);
  EventManager::ChangeColor(6);
  EXPECT_EQ(a->sharedMaterial->color, dm->colorData->colors[6]);
  EXPECT_EQ(a->ColorAt(0.5f), b->ColorAt(0.5f));
}

TEST(DrawingColourTest, AStoredColourOutsideThePaletteFallsBackToTheFirst) {
  EventManager::ResetForTests();
  ScratchAssets assets;
  assets.Write("scenes/Draw.json", Scene("None"));
  testing_support::TempDir data;
  {
    Harness first({assets.path(), data.path()});
    engine::Settings::SetInt("Color", 42);
  }
  Harness h({assets.path(), data.path()});
  ASSERT_EQ(h.LoadScene("Draw"), "");
  auto* dm = h->FindObjectOfType<DrawingManager>();
  EXPECT_EQ(dm->DrawVisible->color, dm->colorData->colors[0]);
  EventManager::ResetForTests();
}

// ---- the outline band ------------------------------------------------------------------

struct OutlineCase {
  const char* name;
  std::vector<Vector2> points;
  float widthStart, widthEnd;
  std::vector<Vector2> expected;
};

TEST(StrokeOutlineTest, BandOutlinesMatchTheWorkedExamples) {
  std::vector<OutlineCase> cases = {
      {"straight, even width",
       {{0, 0}, {1, 0}, {2, 0}},
       0.2f,
       0.2f,
       {{2, 0.1f}, {1, 0.1f}, {0, 0.1f}, {0, -0.1f}, {1, -0.1f}, {2, -0.1f}}},
      {"widening",
       {{0, 0}, {1, 0}, {2, 0}},
       0.2f,
       0.4f,
       {{2, 0.2f}, {1, 0.15f}, {0, 0.1f}, {0, -0.1f}, {1, -0.15f}, {2, -0.2f}}},
      {"two points share the one direction",
       {{0, 0}, {0, 1}},
       0.2f,
       0.2f,
       {{-0.1f, 1}, {-0.1f, 0}, {0.1f, 0}, {0.1f, 1}}},
      {"from a point",
       {{0, 0}, {1, 0}, {2, 0}},
       0.0f,
       0.3f,
       {{2, 0.15f}, {1, 0.075f}, {0, 0}, {0, 0}, {1, -0.075f}, {2, -0.15f}}},
      // Right to left: the right of the drawing direction points up, so the outline
      // begins with the lower side.
      {"right to left",
       {{2, 0}, {1, 0}, {0, 0}},
       0.2f,
       0.2f,
       {{0, -0.1f}, {1, -0.1f}, {2, -0.1f}, {2, 0.1f}, {1, 0.1f}, {0, 0.1f}}},
  };
  for (auto& c : cases) {
    std::vector<Vector2> outline;
    DrawingManager::MakeOutline(c.points, c.widthStart, c.widthEnd, outline);
    ASSERT_EQ(outline.size(), c.expected.size()) << c.name;
    for (size_t i = 0; i < outline.size(); ++i) {
      EXPECT_NEAR(outline[i].x, c.expected[i].x, 1e-5) << c.name << " vertex " << i;
      EXPECT_NEAR(outline[i].y, c.expected[i].y, 1e-5) << c.name << " vertex " << i;
    }
  }
}

// ---- mass and mass centre --------------------------------------------------------------

struct MassCase {
  const char* name;
  std::vector<Vector2> points;
  Vector2 centre;
  int count;
};

TEST(StrokeMassTest, MassGrowsWithPointsAndTheCentreIsLengthWeighted) {
  EventManager::ResetForTests();
  Harness h;
  std::vector<MassCase> cases = {
      {"worked example", {{0, 0}, {1, 0}, {1, 1}}, {0.75f, 0.25f}, 202},
      {"short and long leg", {{0, 0}, {0.25f, 0}, {0.25f, 1}}, {28.5f / 127, 50.5f / 127}, 127},
      {"two points: the midpoint", {{0, 0}, {3.3f, 1.1f}}, {1.65f, 0.55f}, 348},
      {"a unit segment weighs 101", {{0, 0}, {1, 0}}, {0.5f, 0}, 101},
  };
  for (auto& c : cases) {
    engine::SceneObject* o = h.Create(c.name);
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    auto* dm = o->AddComponent<DrawingManager>();
    dm->pathRigidbody = engine::Ref<engine::Rigidbody2D>(body);
    dm->newVerticies = c.points;
    dm->CalculatesPrevCenterOfMassAndMass(static_cast<float>(c.points.size()));
    EXPECT_EQ(dm->centerOfMassCount, c.count) << c.name;
    Vector2 centre = dm->centerOfMass / static_cast<float>(dm->centerOfMassCount);
    EXPECT_NEAR(centre.x, c.centre.x, 1e-3) << c.name;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-3) << c.name;
    EXPECT_FLOAT_EQ(body->mass(), 1.0f + static_cast<float>(c.points.size())) << c.name;
  }
  EventManager::ResetForTests();
}

TEST_F(DrawingTest, AFinishedStrokeWeighsTheTemplateMassPlusItsPoints) {
  Open();
  EventManager::StartLevel();
  Stroke({-2, 1}, {0.4f, 1}, 40);
  auto* body = Body("Drawing0")->GetComponent<engine::Rigidbody2D>();
  size_t n = dm->newVerticies.size();
  ASSERT_GE(n, 10u);
  EXPECT_FLOAT_EQ(body->mass(), 1.0f + static_cast<float>(n));
  EXPECT_TRUE(body->hasExplicitCenterOfMass());
}

// ---- the line follows the finger -------------------------------------------------------

namespace {

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len2 = ab.x * ab.x + ab.y * ab.y;
  float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return Vector2::Distance(p, a + ab * t);
}

float PolylineDistance(Vector2 p, const std::vector<Vector2>& line) {
  if (line.size() == 1) return Vector2::Distance(p, line[0]);
  float best = 1e9f;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    best = std::min(best, SegmentDistance(p, line[i], line[i + 1]));
  return best;
}

// The larger of the two one-way distances between the polylines, each sampled every
// 0.01 units: a short end, a narrowed zigzag and a rounded corner all show in it.
float LineToPathDistance(const std::vector<Vector2>& drawn, const std::vector<Vector2>& path) {
  auto oneWay = [](const std::vector<Vector2>& from, const std::vector<Vector2>& to) {
    float worst = 0;
    for (size_t i = 0; i < from.size(); ++i) {
      Vector2 a = from[i], b = i + 1 < from.size() ? from[i + 1] : from[i];
      int n = std::max(1, static_cast<int>(Vector2::Distance(a, b) / 0.01f));
      for (int k = 0; k <= n; ++k)
        worst = std::max(worst, PolylineDistance(a + (b - a) * (static_cast<float>(k) / n), to));
    }
    return worst;
  };
  return std::max(oneWay(drawn, path), oneWay(path, drawn));
}

}  // namespace

TEST_F(DrawingTest, TheDrawnLineStaysCloseToThePointerPath) {
  Open("Follow_The_Edge");
  EventManager::StartLevel();
  struct Case {
    const char* name;
    std::vector<Vector2> corners;
    int framesPerLeg;
  };
  // A fast straight drag (3.5 units in 4 frames, 52 units a second), a zigzag 0.5 wide
  // and 3 tall, and a square, both at about 10 units a second.
  std::vector<Case> cases = {
      {"fast straight drag", {{-2.5f, 2.5f}, {1, 2.5f}}, 4},
      {"wide zigzag", {{-2.5f, -2}, {-2, 1}, {-1.5f, -2}, {-1, 1}, {-0.5f, -2}}, 18},
      {"square", {{-2, -2}, {-2, 2}, {0, 2}, {0, -2}}, 24},
  };
  for (auto& c : cases) {
    pointer().MoveTo(c.corners[0], 1);
    pointer().Idle(10);
    pointer().PressAt(c.corners[0]);
    for (size_t i = 1; i < c.corners.size(); ++i) pointer().DragTo(c.corners[i], c.framesPerLeg);
    pointer().Hold(2);  // a release a moment after the pointer stopped
    h->Step(14 + c.framesPerLeg * static_cast<int>(c.corners.size() - 1));
    std::vector<Vector2> drawn = dm->newVerticies_;
    pointer().Release();
    h->Step(120);  // the stroke falls to the floor
    // and goes, out of the way of the next (they would stack up where it is drawn)
    for (auto* o : h->runtime().AllObjects())
      if (o->name.size() > 7 && o->name.rfind("Drawing", 0) == 0 && std::isdigit(o->name[7]))
        h->runtime().Destroy(o);
    h->Step();
    // Even a pointer body that kept up perfectly misses some of the path: points are
    // taken 0.1 apart, and a corner that falls in a frame without a physics step (50
    // steps a second against 60 frames) is cut by up to one frame's travel, 0.17 here.
    // A quarter unit, less than two stroke widths, leaves a little for the pull itself;
    // before the tuning these came out at 1.6, 0.5 and 2.7.
    EXPECT_LT(LineToPathDistance(drawn, c.corners), 0.25f) << c.name;
    EXPECT_LT(Vector2::Distance(drawn.back(), c.corners.back()), 0.2f) << c.name;
  }
}

TEST_F(DrawingTest, APressStartsUnderThePointerWithNoTail) {
  Open("Follow_The_Edge");
  EventManager::StartLevel();
  // The pointer rests far away (where a button or the last stroke would be), then the
  // press comes at once somewhere else.
  pointer().MoveTo({2.5f, -3}, 1);
  pointer().Idle(20);
  pointer().PressAt({-2, 2});
  pointer().DragTo({0, 2}, 12);
  pointer().Hold(2);
  h->Step(36);
  std::vector<Vector2> drawn = dm->newVerticies_;
  ASSERT_GE(drawn.size(), 5u);
  EXPECT_EQ(drawn.front(), (Vector2{-2, 2}));
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i].y, 2, 1e-3f) << "point " << i;
    EXPECT_GE(drawn[i].x, -2.0f) << "point " << i;
  }
  pointer().Release();
  h->Step();
}

namespace {

// A bar 2 wide and 0.25 thick (a level's wall) at the origin, nothing else to touch.
constexpr float kBarHalfWidth = 1.0f, kBarHalfHeight = 0.125f;
const char* kBarScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Bar", "components": [{"type": "BoxCollider2D", "size": [2, 0.25]}]},
    {"prefab": "MousePointer"},
    {"prefab": "DrawingManager"}
  ]})";

bool InBar(Vector2 p) {
  return std::fabs(p.x) < kBarHalfWidth && std::fabs(p.y) < kBarHalfHeight;
}

}  // namespace

// A press on a wall draws nothing until the finger leaves the wall; the line then starts
// where it came out and follows the finger's path outside, with no hook along the wall.
// The table prints the largest distance between the line and that path.
TEST_F(DrawingTest, APressInsideAWallStartsWhereTheFingerComesOut) {
  assets.Write("scenes/Bar.json", kBarScene);
  h = std::make_unique<Harness>(assets.path());
  ASSERT_EQ(h->LoadScene("Bar"), "");
  h->Step();
  dm = h->runtime().FindObjectOfType<DrawingManager>();
  ASSERT_NE(dm, nullptr);
  EventManager::StartLevel();
  struct Press {
    const char* name;
    Vector2 at;
  };
  const Press presses[] = {{"face", {0, 0}},
                           {"near the top edge", {0.3f, 0.1f}},
                           {"near the right corner", {0.95f, 0.1f}}};
  const std::pair<const char*, Vector2> sides[] = {
      {"up", {0, 1}}, {"down", {0, -1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
  for (const Press& press : presses) {
    for (const auto& [side, dir] : sides) {
      // Far enough to travel a unit outside the bar, at about six units a second.
      float inside = 0;
      while (InBar(press.at + dir * inside)) inside += 0.001f;
      Vector2 exit = press.at + dir * inside, end = exit + dir * 1.0f;
      int frames = static_cast<int>(Vector2::Distance(press.at, end) / 0.1f);
      pointer().MoveTo(press.at, 1);
      pointer().Idle(5);
      pointer().PressAt(press.at);
      pointer().DragTo(end, frames);
      pointer().Hold(4);
      h->Step(10 + frames);
      std::vector<Vector2> drawn = dm->newVerticies_;
      pointer().Release();
      h->Step();
      ASSERT_FALSE(drawn.empty()) << press.name << ", " << side;
      EXPECT_GE(drawn.size(), 3u) << press.name << ", " << side;
      float distance = LineToPathDistance(drawn, {exit, end});
      std::printf("hook distance, press %s, leaving %s: %.3f\n", press.name, side, distance);
      EXPECT_LE(distance, 0.15f) << press.name << ", " << side;
      for (Vector2 p : drawn) EXPECT_FALSE(InBar(p)) << press.name << ", " << side;
      if (engine::SceneObject* stroke = Body("Drawing0")) engine::Destroy(stroke);
      h->Step(2);
    }
  }
  // A press beside the bar starts exactly under the finger; one that never leaves the
  // bar draws nothing.
  pointer().MoveTo({0.5f, 0.16f}, 1);
  pointer().Idle(5);
  pointer().PressAt({0.5f, 0.16f});
  h->Step(7);
  ASSERT_TRUE(dm->firstDown);
  EXPECT_LT(Vector2::Distance(dm->newVerticies_.front(), {0.5f, 0.16f}), 1e-4f);
  pointer().DragTo({0.5f, 1}, 10);
  pointer().Release();
  h->Step(11);
  if (engine::SceneObject* stroke = Body("Drawing0")) engine::Destroy(stroke);
  h->Step(2);
  pointer().PressAt({-0.5f, 0});
  pointer().DragTo({0.5f, 0.05f}, 10);
  pointer().Release();
  h->Step(12);
  EXPECT_EQ(Body("Drawing0"), nullptr);
  EXPECT_FALSE(dm->firstDown);
}
