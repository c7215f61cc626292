// How hard a player's level is: `--rate` plays the fixed sample of strokes on a stored
// level in child processes of the game and keeps the share that finish it beside the
// level; "My levels" starts it by itself for a proven level and its tile then shows the
// difficulty. Two small levels show the ends: one any first stroke wins, one no stroke can.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/level_rating.hpp"
#include "game/editor/level_document.hpp"
#include "game/editor/level_store.hpp"
#include "tests/game/screens/screen_scene.hpp"
#include "tests/support/app_process.hpp"

namespace fs = std::filesystem;
using engine::Json;
using game::LevelDocument;
using game::LevelStore;

namespace {

// A new level with its ball moved: over the goal it waits for the first stroke and drops
// in; at the bottom with the goal at the top it falls away whatever is drawn.
Json LevelWithBallAt(engine::Vector2 ball, engine::Vector2 goal) {
  LevelDocument doc = LevelDocument::NewLevel();
  for (const std::string& name : doc.Elements())
    doc.Move(name, doc.KindOf(name)->id == "ball" ? ball : goal);
  return doc.scene();
}

class LevelRatingTest : public screen_tests::ScreenTest {
 protected:
  void TearDown() override {
    game::SetLevelRater(nullptr);
    ScreenTest::TearDown();
  }
  testing_support::AppResult Rate(const std::string& name) {
    return testing_support::RunProgram(
        testing_support::AppPath(SCRIBBALL_APP_PATH),
        {"--data-dir", data.path().string(), "--headless", "--rate", name});
  }
  testing_support::TempDir data{"scribball-rating"};
  LevelStore store{data.path()};
};

TEST_F(LevelRatingTest, TheSampleMeasuresALevelAndKeepsItsShareBesideIt) {
  std::string error;
  ASSERT_TRUE(store.Save("Drop", LevelWithBallAt({1.5f, -1.5f}, {1.5f, -3.0f}), error)) << error;
  ASSERT_TRUE(store.Save("Away", LevelWithBallAt({-1.5f, -3.0f}, {1.5f, 4.0f}), error)) << error;

  auto drop = Rate("Drop");
  ASSERT_EQ(drop.exitCode, 0) << drop.out << drop.err;
  std::optional<game::LevelRating> rated = store.Rating("Drop");
  ASSERT_TRUE(rated);
  EXPECT_EQ(rated->candidates, 120);
  EXPECT_GT(rated->rate(), 0.5) << "most first strokes let the ball drop in";
  const std::string said = "rated \"Drop\": " + std::to_string(rated->wins) + " of 120";
  EXPECT_EQ(drop.out.rfind(said, 0), 0u) << drop.out;
  EXPECT_TRUE(drop.out.ends_with("%): Easy\n")) << drop.out;

  auto away = Rate("Away");
  ASSERT_EQ(away.exitCode, 0) << away.err;
  EXPECT_EQ(away.out, "rated \"Away\": 0 of 120 sample strokes finish it (0.0%): Very hard\n");

  EXPECT_EQ(Rate("Nowhere").exitCode, 2);
}

TEST_F(LevelRatingTest, MyLevelsRatesAProvenLevelInTheBackgroundAndItsTileShowsHowHard) {
  std::string error;
  ASSERT_TRUE(store.Save("Drop", LevelWithBallAt({1.5f, -1.5f}, {1.5f, -3.0f}), error)) << error;
  // The store trusts its own proof file: what the page asks is only whether there is one.
  ASSERT_TRUE(store.SaveProof("Drop", Json{{"scene", "levels/Drop"}}, error)) << error;
  d = std::make_unique<testing_support::DrawnHarness>(testing_support::SourceAssets(), 540, 960,
                                                      data.path());
  app::InstallLevelRater(testing_support::SourceAssets(), data.path(),
                         testing_support::AppPath(SCRIBBALL_APP_PATH));
  game::GameManager::EnsureInstance();
  Open("MenuScene");
  auto* menu = rt().FindObjectOfType<game::MenuPanel>();
  while (menu->page() < menu->shippedPageCount()) Click("Canvas/NextPage");
  const std::string tile = "Canvas/MyLevels/Tiles/UserLevel0/Difficulty";
  EXPECT_EQ(TextOf(tile), "");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (TextOf(tile).empty() && std::chrono::steady_clock::now() < deadline) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(TextOf(tile), "Easy");
  d->MaybeSave("my-levels-rated");
}

}  // namespace
