// The framework's shipped demo scenes work as a person opens them: their buttons show and
// hide panels by name and take balls from the pool, which come back out of view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/zo_scene_manager.hpp"
#include "framework/utilities/zo_pool.hpp"
#include "tests/support/harness.hpp"

using framework::ZoSceneManager;
using testing_support::Harness;

namespace {

class DemoScenesTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    h.Shutdown();
    Reset();
  }
  static void Reset() {
    ZoSceneManager::ResetClassStateForTests();
    framework::ZoPool::ResetClassStateForTests();
  }
  void Click(const std::string& path) {
    engine::SceneObject* o = h->Find(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->Click();
    h.Step();
  }
  std::string TextOf(const std::string& path) {
    engine::SceneObject* o = h->Find(path);
    return o ? o->GetComponent<engine::Text>()->text : "(no " + path + ")";
  }

  Harness h;
};

}  // namespace

TEST_F(DemoScenesTest, SceneManagerDemoShowsAndHidesItsPanelsByName) {
  ASSERT_EQ(h.LoadScene("SceneManagerDemo"), "");
  ASSERT_TRUE(
      h.StepUntil([] { return engine::Log::Contains("All Scenes Callback Was Triggered"); }, 30));
  h.Step();
  EXPECT_EQ(TextOf("Controls/Status"),
            "Panel B (0, shown) · Panel A (2, shown) · Panel C (2, hidden)");
  EXPECT_EQ(h->Find("Card C"), nullptr);  // hidden: switched off
  Click("Controls/Hide A");
  Click("Controls/Show C");
  EXPECT_EQ(TextOf("Controls/Status"),
            "Panel B (0, shown) · Panel A (2, hidden) · Panel C (2, shown)");
  EXPECT_EQ(h->Find("Card A"), nullptr);
  EXPECT_EQ(h->Find("Mark A"), nullptr);
  EXPECT_NE(h->Find("Card C"), nullptr);
  EXPECT_TRUE(engine::Log::Texts(engine::LogLevel::ERROR).empty());
}

TEST_F(DemoScenesTest, PoolDemoBallsGoBackToThePoolWhenTheyFallOutOfView) {
  ASSERT_EQ(h.LoadScene("PoolDemo"), "");
  h.Step();
  EXPECT_EQ(TextOf("Canvas/Status"), "5 of 5 balls in the pool");
  for (int i = 0; i < 6; ++i) Click("Canvas/Take a ball");
  EXPECT_EQ(TextOf("Canvas/Status"), "0 of 5 balls in the pool");
  EXPECT_TRUE(engine::Log::Contains("PoolDemo: every ball is out"));
  // Taken at once, they still find their way out of view: nothing in the scene jams them.
  EXPECT_TRUE(
      h.StepUntil([&] { return TextOf("Canvas/Status") == "5 of 5 balls in the pool"; }, 900));
}

TEST_F(DemoScenesTest, PoolDemoOpenedAgainHasAFullPoolOfLiveBalls) {
  // The first opening's clones end with its scene; the second makes its own.
  ASSERT_EQ(h.LoadScene("PoolDemo"), "");
  h.Step();
  Click("Canvas/Take a ball");
  ASSERT_EQ(h.LoadScene("NodeDemo"), "");
  h.Step();
  ASSERT_EQ(h.LoadScene("PoolDemo"), "");
  h.Step();
  EXPECT_EQ(TextOf("Canvas/Status"), "5 of 5 balls in the pool");
  Click("Canvas/Take a ball");
  EXPECT_EQ(TextOf("Canvas/Status"), "4 of 5 balls in the pool");
  EXPECT_TRUE(
      h.StepUntil([&] { return TextOf("Canvas/Status") == "5 of 5 balls in the pool"; }, 900));
  EXPECT_TRUE(engine::Log::Texts(engine::LogLevel::ERROR).empty());
}
