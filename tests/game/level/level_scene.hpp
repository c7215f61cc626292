#pragma once
// A fixture for level elements: scenes written as JSON into scratch assets (with the
// shipped prefabs), loaded into a headless harness with real physics, and the
// class-wide game state reset around every test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/check_for_ball.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "game/state/target_score.hpp"
#include "tests/support/harness.hpp"

namespace level_tests {

using engine::Json;

inline void ResetGameState() {
  game::EventManager::ResetForTests();
  game::GameManager::ResetForTests();
  game::TargetScore::ResetForTests();
  game::StaticData::ResetForTests();
  game::CheckForBall::ResetForTests();
}

// A scene object node.
inline Json Node(const std::string& name, float x, float y, Json components = Json::array(),
                 const std::string& tag = "Untagged") {
  return Json{{"name", name},
              {"tag", tag},
              {"transform", {{"position", {x, y}}}},
              {"components", std::move(components)}};
}

// A ball as the levels build it: tag, sprite, circle collider of radius 0.3, dynamic body.
inline Json Ball(const std::string& name, float x, float y, const std::string& tag = "Ball",
                 float gravityScale = 1) {
  return Node(name, x, y,
              Json::array({{{"type", "SpriteRenderer"}, {"color", "#F2545B"}},
                           {{"type", "CircleCollider2D"}, {"radius", 0.3}},
                           {{"type", "Rigidbody2D"}, {"gravityScale", gravityScale}},
                           {{"type", "BallController"},
                            {"gravityColors", {"#3D8BFD", "#A855F7", "#14B8A6"}}}}),
              tag);
}

// A static box; a trigger when asked, with the given extra components.
inline Json Box(const std::string& name, float x, float y, float w, float h, bool trigger,
                Json extra = Json::array()) {
  Json components =
      Json::array({{{"type", "BoxCollider2D"}, {"size", {w, h}}, {"isTrigger", trigger}}});
  for (auto& c : extra) components.push_back(c);
  return Node(name, x, y, components);
}

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameState(); }  // the scratch assets bring the prefabs
  void TearDown() override {
    h.reset();
    ResetGameState();
  }

  void Write(const std::string& name, const Json& objects) {
    assets.Write("scenes/" + name + ".json", Json{{"objects", objects}}.dump(2));
  }
  // Writes the scene and loads it at once; the harness is made on first use.
  void Load(const Json& objects, const std::string& name = "Scratch") {
    Write(name, objects);
    if (!h) h = std::make_unique<testing_support::Harness>(assets.path());
    ASSERT_EQ(h->LoadScene(name), "");
  }
  engine::SceneObject* Find(const std::string& name) { return (*h)->Find(name); }
  template <class T>
  T* Get(const std::string& name) {
    engine::SceneObject* o = Find(name);
    return o ? o->GetComponent<T>() : nullptr;
  }
  void Step(int frames = 1) { h->Step(frames); }
  template <class F>
  bool StepUntil(F&& done, int maxFrames = 600) {
    return h->StepUntil(std::forward<F>(done), maxFrames);
  }

  testing_support::ScratchAssets assets;
  std::unique_ptr<testing_support::Harness> h;
};

// A level test that notes every level-finished event it hears.
class FinishWatchingTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    game::EventManager::onFinishedLevel.Subscribe(&finished, &finished,
                                                  [this](int level) { finished.push_back(level); });
  }
  std::vector<int> finished;
};

}  // namespace level_tests
