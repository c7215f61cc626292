// Test play from the editor: Play saves the level and opens it as a user level in the
// chosen mode; back returns to the editor with the level and the selection as they were;
// a win while the app's recorder runs keeps the session as the level's proof, and that
// proof plays back to the finish headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_bridge.hpp"
#include "app/proof_recorder.hpp"
#include "app/replay.hpp"
#include "app/replay_file.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/editor/level_store.hpp"
#include "game/editor/test_play.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/game_manager.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/json_file.hpp"

using engine::Json;
namespace fs = std::filesystem;

using testing_support::ReadJsonFile;

namespace {

class EditorTestPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetClassState();
    leaveBefore = game::PlayingPanel::leaveUserLevel;
  }
  void TearDown() override {
    game::TestPlay::SetRecorder(nullptr);
    h.reset();
    testing_support::ResetClassState();
    game::PlayingPanel::leaveUserLevel = leaveBefore;
  }
  // The editor opened on a copy of a shipped level, as a new level.
  game::EditorPanel* OpenEditor(const std::string& shipped) {
    h = std::make_unique<testing_support::Harness>();
    auto doc = game::LevelDocument::FromScene(
        ReadJsonFile(testing_support::SourceAssets() / "scenes" / (shipped + ".json")));
    game::LevelEditor::Open(*doc, "");
    EXPECT_EQ(h->LoadScene(game::EditorPanel::kSceneName), "");
    h->Step();
    return (*h)->FindObjectOfType<game::EditorPanel>();
  }
  // Runs frames as the app's run loop does, the recorder seeing each one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      uint64_t next = (*h)->frameCount() + 1;
      if (player) player->BeforeFrame(next, bridge, h->runtime());
      h->Step();
      app::PointerSample sample = bridge.TakeSample(h->runtime());
      if (proof) proof->AfterFrame((*h)->frameCount(), sample, 1.0f / 60.0f);
      if (player) player->AfterFrame((*h)->frameCount());
    }
  }

  std::unique_ptr<testing_support::Harness> h;
  std::shared_ptr<app::ProofRecorder> proof;
  std::optional<app::ReplayPlayer> player;
  app::InputBridge bridge;
  std::function<void()> leaveBefore;
};

TEST_F(EditorTestPlayTest, BackFromTestPlayReturnsToTheSameLevelAndSelection) {
  game::EditorPanel* panel = OpenEditor("Level7");
  ASSERT_NE(panel, nullptr);
  const std::string wall = panel->editor().doc().Elements().front();
  panel->editor().Select(wall);
  const Json level = panel->editor().doc().scene();
  game::GameManager::instance->playMode = game::PlayMode::CLASSIC;

  panel->Play(game::PlayMode::COUNTDOWN);
  h->Step(2);
  const std::string name = game::LevelEditor::Current()->name();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ((*h)->activeSceneName(), game::LevelStore::SceneName(name));
  EXPECT_EQ(game::GameManager::instance->playMode, game::PlayMode::COUNTDOWN);
  EXPECT_TRUE(game::LevelStore::Current().Exists(name));

  game::PlayingPanel::leaveUserLevel();  // the playing screen's menu button
  h->Step(2);
  EXPECT_EQ((*h)->activeSceneName(), game::EditorPanel::kSceneName);
  ASSERT_NE(game::LevelEditor::Current(), nullptr);
  EXPECT_EQ(game::LevelEditor::Current()->doc().scene(), level);
  EXPECT_EQ(game::LevelEditor::Current()->selected(), wall);
  EXPECT_EQ(game::GameManager::instance->playMode, game::PlayMode::CLASSIC);
  EXPECT_FALSE(game::LevelStore::Current().IsProven(name)) << "no recorder, no proof";
}

// The app opened on a stored level in the editor, a click on Play, then the level's
// solution: the win is kept as the proof, and the proof alone plays to the finish.
TEST(EditorProofTest, AWinInTestPlayIsKeptAsAProofThatReplaysToTheFinish) {
  testing_support::TempDir scratch("scribball-proof");
  const fs::path data = scratch.path() / "data";
  game::LevelStore store(data);
  std::string error;
  ASSERT_TRUE(store.Save(
      "Ferry", ReadJsonFile(testing_support::SourceAssets() / "scenes" / "Level7.json"), error))
      << error;

  // Play's centre on the top bar, in world units: the seventh of seven, 88 below the top.
  const float x = (1080.0f / 7 * 5.5f / 1080 - 0.5f) * 10 * 9 / 16;
  const float y = ((1920.0f - 88 + 4) / 1920 - 0.5f) * 10;
  Json session = ReadJsonFile(testing_support::SourceAssets() / "solutions" / "Level7.json");
  Json click = Json::array();
  click.push_back({{"frame", 3}, {"action", "press"}, {"x", x}, {"y", y}});
  click.push_back({{"frame", 4}, {"action", "release"}, {"x", x}, {"y", y}});
  for (auto& e : session["events"]) click.push_back(e);
  session["events"] = click;
  session["scene"] = game::EditorPanel::kSceneName;
  const fs::path script = scratch.Write("session.json", session.dump());
  const std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
  auto r = testing_support::RunProgram(app, {"--data-dir", data.string(), "--headless", "--editor",
                                             "Ferry", "--replay", script.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

  ASSERT_TRUE(store.IsProven("Ferry"));
  Json proof = *store.Proof("Ferry");
  EXPECT_EQ(proof["scene"], game::LevelStore::SceneName("Ferry"));
  EXPECT_EQ(proof["outcome"], "finished");
  const fs::path file = scratch.Write("proof.json", proof.dump());
  auto alone = testing_support::RunProgram(
      app, {"--data-dir", data.string(), "--headless", "--replay", file.string()});
  EXPECT_EQ(alone.exitCode, 0) << alone.out << alone.err;
}

}  // namespace
