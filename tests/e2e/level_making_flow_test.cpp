// A level made, won, saved, shared and imported by clicks and drags alone, on the shipped
// scenes with the game's whole screen flow: from the title to "My levels", a new level
// emptied and built again (a ledge turned by its handle, the ball on it, the goal, a
// countdown of 20 s; the balls wait for the first stroke, as in a new level), test play in the
// countdown mode where a drawn ramp wins it, the editor opened again with an edit undone and
// redone, the level exported; then in a fresh data folder the file dropped on the window is
// imported and shown proven. The app's own proof recorder sees every frame, as in its run loop.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/input_bridge.hpp"
#include "app/level_share.hpp"
#include "app/proof_recorder.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/shared_level.hpp"
#include "game/editor/test_play.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/screens/user_level_tile.hpp"
#include "tests/game/screens/screen_scene.hpp"
#include "tests/support/app_process.hpp"

namespace fs = std::filesystem;
using engine::Vector2;

namespace {

const std::string E = "Editor Canvas/";
const std::string M = "Canvas/MyLevels/";

// The screens' fixture, its frames run as the app's run loop runs them.
class LevelMakingFlowTest : public screen_tests::ScreenTest {
 protected:
  void TearDown() override {
    game::TestPlay::SetRecorder(nullptr);
    game::SetProofChecker(nullptr);
    ScreenTest::TearDown();
  }
  void Start(const fs::path& dataDir) {
    d = std::make_unique<testing_support::DrawnHarness>(testing_support::SourceAssets(), 540, 960,
                                                        dataDir);
    proof = std::make_shared<app::ProofRecorder>();
    game::TestPlay::SetRecorder(proof);
    ASSERT_EQ(d->harness.LoadScene("SplashScene"), "");
    Run();
  }
  // Frames as the app's run loop runs them: the proof recorder sees each.
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      d->Frame();
      proof->AfterFrame(rt().frameCount(), bridge.TakeSample(rt()), 1.0f / 60.0f);
    }
  }
  engine::ScriptedInput& pointer() { return *engine::Input::script(); }
  void Press(const std::string& path) {
    engine::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    engine::Rect r = o->GetComponent<engine::RectTransform>()->rect();
    pointer().PressAtScreen(
        o->GetComponentInParent<engine::Canvas>()->CanvasToScreen().Apply(r.center()));
    pointer().Release();
    Run(4);
  }
  void Tap(Vector2 world) {
    pointer().PressAt(world);
    pointer().Release();
    Run(3);
  }
  // Down at the first point, through the others one frame a step, up at the last.
  void Drag(std::vector<Vector2> points, int stepsPerLeg = 8) {
    pointer().PressAt(points.front());
    for (size_t leg = 1; leg < points.size(); ++leg) pointer().DragTo(points[leg], stepsPerLeg);
    pointer().Hold(2);
    pointer().ReleaseAt(points.back());
    Run(static_cast<int>(points.size()) * stepsPerLeg + 6);
  }
  std::vector<std::string> Tiles(const std::string& what) {
    std::vector<std::string> out;
    for (int i = 0; Find(M + "Tiles/UserLevel" + std::to_string(i)); ++i)
      if (Shown(M + "Tiles/UserLevel" + std::to_string(i)))
        out.push_back(TextOf(M + "Tiles/UserLevel" + std::to_string(i) + "/" + what));
    return out;
  }
  void ToMyLevels() {
    Press("Canvas/PlayButton");
    Press("Canvas/ClassicCard");
    ASSERT_EQ(rt().activeSceneName(), "MenuScene");
    while (!Shown("Canvas/MyLevels")) Press("Canvas/NextPage");
  }
  // The level's countdown set by its stepper, read back from the field.
  void SetCountdown(int seconds) {
    const std::string f = E + "Bottom/Fields/Countdown/";
    const std::string shown = std::to_string(seconds) + " s";
    for (int i = 0; i < 200 && TextOf(f + "Value") != shown; ++i)
      Press(f + (std::stoi(TextOf(f + "Value")) > seconds ? "Less" : "More"));
    ASSERT_EQ(TextOf(f + "Value"), shown);
  }

  std::shared_ptr<app::ProofRecorder> proof;
  app::InputBridge bridge;
};

TEST_F(LevelMakingFlowTest, MadeWonSavedReopenedExportedAndImportedProven) {
  testing_support::TempDir maker("scribball-maker"), player("scribball-player");
  Start(maker.path());
  ToMyLevels();
  Press(M + "Tiles/NewLevel");
  ASSERT_EQ(rt().activeSceneName(), "EditorScene");
  d->MaybeSave("flow-1-new-level");

  // Empty: the new level's ball and goal go.
  for (Vector2 at : {Vector2{-1.5f, 2.5f}, Vector2{1.5f, -3.0f}}) {
    Tap(at);
    Press(E + "Bottom/Selection/Delete");
  }
  // A ledge, turned down to the right by its handle (0.675 above its middle).
  Press(E + "Bottom/Palette/wall");
  Tap({-1.5f, 0.5f});
  Drag({{-1.5f, 1.175f}, {-1.38f, 1.16f}});
  Press(E + "Bottom/Selection/Done");
  Press(E + "Bottom/Palette/ball");
  Tap({-1.9f, 1.0f});
  Press(E + "Bottom/Selection/Done");
  Press(E + "Bottom/Palette/goal");
  Tap({1.5f, -3.0f});
  Press(E + "Bottom/Selection/Done");
  Press(E + "TopBar/Level");
  // A new level's balls wait for the first stroke: only the ramp sets the ball going.
  EXPECT_EQ(TextOf(E + "Bottom/Fields/Hold/Label"), "Balls wait: Yes");
  SetCountdown(20);
  d->MaybeSave("flow-2-built");

  // Test play: the count-in, then the ramp from the ledge's end down to the goal.
  Press(E + "TopBar/PlayCountdown");
  const std::string level = rt().activeSceneName();
  ASSERT_EQ(level.rfind("levels/", 0), 0u) << level;
  auto* panel = rt().FindObjectOfType<game::PlayingPanel>();
  ASSERT_NE(panel, nullptr);
  Run(4 * 60);
  Drag({{-0.4f, 1.0f}, {1.0f, -2.0f}});
  for (int i = 0; i < 900 && !panel->finished(); ++i) Run();
  ASSERT_TRUE(panel->finished());
  Run(30);
  d->MaybeSave("flow-3-won");
  Press("PlayingScreen/Canvas/LevelCompletedWindow/Panel/MenuButton");
  ASSERT_EQ(rt().activeSceneName(), "EditorScene");
  Press(E + "TopBar/Save");
  Press(E + "TopBar/Back");
  ASSERT_TRUE(Shown("Canvas/MyLevels"));
  const std::string name = level.substr(7);
  EXPECT_EQ(Tiles("Name"), std::vector<std::string>{name});
  EXPECT_EQ(Tiles("Proof"), std::vector<std::string>{game::UserLevelTile::kProven});

  // Opened again: an edit undone, redone and undone leaves the level as it was won.
  Press(M + "Tiles/UserLevel0");
  Press("Canvas/LevelWindow/Panel/EditButton");
  ASSERT_EQ(rt().activeSceneName(), "EditorScene");
  Drag({{1.5f, -3.0f}, {0.5f, -3.0f}});
  Press(E + "TopBar/Undo");
  Press(E + "TopBar/Redo");
  Press(E + "TopBar/Undo");
  Press(E + "TopBar/Back");
  ASSERT_TRUE(Shown("Canvas/MyLevels"));
  EXPECT_EQ(Tiles("Proof"), std::vector<std::string>{game::UserLevelTile::kProven});
  Press(M + "Tiles/UserLevel0");
  Press("Canvas/LevelWindow/Panel/ExportButton");
  const fs::path shared = maker.path() / "shared" / (name + ".json");
  EXPECT_EQ(TextOf(M + "Notice"), "Exported to " + shared.string());
  ASSERT_TRUE(fs::exists(shared));
  d.reset();
  testing_support::ResetClassState();

  // Someone else's game: the file dropped on its window, its proof replayed by the game.
  Start(player.path());
  app::InstallProofChecker(testing_support::SourceAssets(),
                           testing_support::AppPath(SCRIBBALL_APP_PATH));
  ToMyLevels();
  d->backend.eventSink().fileDropped(shared.string());
  for (int i = 0; i < 600 && TextOf(M + "Notice").rfind("Checking", 0) == 0; ++i) Run();
  Run(2);
  d->MaybeSave("flow-4-imported");
  EXPECT_EQ(TextOf(M + "Notice"), "Imported “" + name + "”, proven.");
  EXPECT_EQ(Tiles("Name"), std::vector<std::string>{name});
  EXPECT_EQ(Tiles("Proof"), std::vector<std::string>{game::UserLevelTile::kProven});
}

}  // namespace
