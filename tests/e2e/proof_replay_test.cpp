// A shared level's proof replayed in the running game, as the page does it (no checker
// to replay it in a process of its own): the file dropped on My levels is imported, its
// proof plays headless over the following frames, and the game comes back to My levels
// with the verdict. Only a proof that finishes that very level proves it; whatever the
// verdict, the player's mode, progress and settings are as they were, byte for byte, and
// the level store holds only the level and, when proven, its proof; no advert shows for the
// level's finish.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "app/adverts.hpp"
#include "app/proof_replay.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/editor/shared_level.hpp"
#include "game/screens/user_level_tile.hpp"
#include "game/state/game_manager.hpp"
#include "tests/game/screens/screen_scene.hpp"
#include "tests/support/json_file.hpp"

namespace fs = std::filesystem;
using engine::Json;

namespace {

const std::string kMyLevels = "Canvas/MyLevels/";

// Every file of a folder with its bytes; not SQLite's index of its log in shared memory,
// which any reader rewrites.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".db-shm") continue;
    std::ostringstream bytes;
    bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    files[fs::relative(entry.path(), folder).string()] = bytes.str();
  }
  return files;
}

class ProofReplayTest : public screen_tests::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    game::SetProofChecker(nullptr);
  }
  // Frames as the app's run loop gives them: the proof's replay takes the turns it needs.
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (replay.busy())
        replay.Slice(rt(), std::chrono::seconds(10));
      else
        d->Frame();
    }
  }
  std::string Tile(const std::string& what) {
    return TextOf(kMyLevels + "Tiles/UserLevel0/" + what);
  }

  // "Ramp" as a shared file: Level 5's scene with `proof` as its proof.
  fs::path SharedRamp(const Json& scene, Json proof) {
    proof["scene"] = "levels/Ramp";
    game::SharedLevel level{"Ramp", "", scene, proof};
    return files.Write("Ramp.json", game::SharedLevelFile::Format(level));
  }

  testing_support::TempDir files{"scribball-proof-files"};
  app::ProofReplay replay;
};

TEST_F(ProofReplayTest, OnlyAProofThatFinishesTheLevelProvesItAndNothingElseChanges) {
  const fs::path assets = testing_support::SourceAssets();
  const Json level5 = testing_support::ReadJsonFile(assets / "scenes/Level5.json");
  Json moved = level5;
  for (Json& o : moved["objects"])
    if (o.value("prefab", "") == "Goal") o["transform"]["position"] = {-1.85, -3.0};
  const Json solution5 = testing_support::ReadJsonFile(assets / "solutions/Level5.json");
  const Json solution6 = testing_support::ReadJsonFile(assets / "solutions/Level6.json");
  struct Case {
    std::string what;
    Json scene, proof;
    bool proven;
  } cases[] = {
      {"its own solution", level5, solution5, true},
      {"the solution of another level", level5, solution6, false},
      {"its solution on a level changed since", moved, solution5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir folder{"scribball-proof-data"};
    d = std::make_unique<testing_support::DrawnHarness>(testing_support::SourceAssets(), 412, 915,
                                                        folder.path());
    // A player with progress and settings of their own, in the countdown mode.
    rt().settings().SetInt("CompletedCOUNTDOWN3", 1);
    rt().settings().SetInt(game::GameManager::kMusicKey, 0);
    game::GameManager::EnsureInstance();
    game::GameManager::instance->playMode = game::PlayMode::COUNTDOWN;
    game::MenuPanel::reopenUserLevels = true;
    auto& ads = engine::ads::AdsSystem::Install(rt());
    ASSERT_EQ(d->harness.LoadScene("MenuScene"), "");
    app::EnsureAdvertDrivers(rt());
    Run(150);  // the adverts load
    ASSERT_TRUE(framework::ZoDisplayAds::interstitialAd &&
                framework::ZoDisplayAds::interstitialAd->IsLoaded());
    ASSERT_TRUE(Shown("Canvas/MyLevels"));
    engine::SettingsStore* store = rt().openedSettings();
    const auto before = Files(folder.path());

    d->backend.eventSink().fileDropped(SharedRamp(c.scene, c.proof).string());
    Run();
    EXPECT_EQ(TextOf(kMyLevels + "Notice"), "Checking the proof of “Ramp”…");
    EXPECT_TRUE(replay.busy());
    for (int i = 0; i < 20 && TextOf(kMyLevels + "Notice").rfind("Imported", 0) != 0; ++i) Run();

    EXPECT_FALSE(replay.busy());
    EXPECT_EQ(rt().activeSceneName(), "MenuScene");
    ASSERT_TRUE(Shown("Canvas/MyLevels"));
    EXPECT_EQ(TextOf(kMyLevels + "Notice"),
              c.proven ? "Imported “Ramp”, proven." : "Imported “Ramp”, not proven yet.");
    EXPECT_EQ(Tile("Proof"),
              c.proven ? game::UserLevelTile::kProven : game::UserLevelTile::kUnproven);
    EXPECT_EQ(game::GameManager::instance->playMode, game::PlayMode::COUNTDOWN);
    EXPECT_EQ(rt().openedSettings(), store);
    EXPECT_FALSE(rt().GetSystem<engine::DrawingSystem>()->held());
    // The level's finish asked for its advert, which does not show over My levels.
    Run(30);
    EXPECT_FALSE(ads.covering());
    EXPECT_TRUE(ads.enabled());

    auto after = Files(folder.path());
    EXPECT_EQ(Json::parse(after["levels/Ramp.json"]), c.scene);
    after.erase("levels/Ramp.json");
    EXPECT_EQ(after.erase("levels/proofs/Ramp.json"), c.proven ? 1u : 0u);
    // Named, not shown: the files are binary.
    std::vector<std::string> changed;
    for (const auto& [file, bytes] : after)
      if (!before.count(file) || before.at(file) != bytes) changed.push_back(file);
    for (const auto& [file, bytes] : before)
      if (!after.count(file)) changed.push_back(file + " (gone)");
    EXPECT_EQ(changed, std::vector<std::string>{});
    d.reset();
    screen_tests::ResetState();
  }
}

}  // namespace
