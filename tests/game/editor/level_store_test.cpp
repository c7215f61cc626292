// The levels the player made: saving whole files, listing, names made safe, the proof
// that holds only for the level as it was won, rename, duplicate and delete with their
// progress, loading them as scenes by name, and playing one on the real playing screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/runtime.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/level_rules.hpp"
#include "game/editor/level_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/screens/completed_note.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/game_manager.hpp"
#include "tests/support/harness.hpp"

using engine::Json;
using game::GameManager;
using game::LevelStore;
using game::PlayMode;

namespace fs = std::filesystem;

namespace {

// Gives each test its own harness and a store over that harness's data folder. The helpers build
// scenes, save and prove levels and list what lies on disk, so a test can compare what the store
// reports with the files themselves.
class LevelStoreTest : public ::testing::Test {
 protected:
  // Runs after the members below are built, and TearDown runs before they are destroyed, so both
  // resets happen while the harness exists.
  void SetUp() override { testing_support::ResetClassState(); }
  void TearDown() override { testing_support::ResetClassState(); }

  // A new level with its ball moved, so two saves differ.
  static Json LevelWithBallAt(float x) {
    Json scene = game::NewLevelScene();
    for (Json& o : scene["objects"])
      if (o["prefab"] == "Ball") o["transform"]["position"][0] = x;
    return scene;
  }
  // Builds a replay with no events in it. The scene field is what matters here: the proof tests
  // show it accepted for the level it names and refused for another.
  static Json ReplayOf(const std::string& scene) {
    return {{"format", "scribball-replay"}, {"version", 1}, {"scene", scene},
            {"outcome", "finished"},        {"settle", 60}, {"events", Json::array()}};
  }
  // ASSERT_TRUE leaves only this helper, so after a failed save the calling test is marked failed
  // but runs on.
  void Save(const std::string& name, const Json& scene) {
    std::string error;
    ASSERT_TRUE(store.Save(name, scene, error)) << error;
  }
  // The level has to be saved first, since SaveProof refuses a name that has no level.
  void Prove(const std::string& name) {
    std::string error;
    ASSERT_TRUE(store.SaveProof(name, ReplayOf(LevelStore::SceneName(name)), error)) << error;
  }
  // Folders are listed as well as files, so "proofs" appears beside "proofs/Slope copy.json".
  // Paths are relative with forward slashes, and sorted because directory iteration has no fixed
  // order.
  std::vector<std::string> FilesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
      names.push_back(fs::relative(e.path(), folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above the store: members are built in declaration order, and the store's initializer
  // calls dataDir() on the harness.
  testing_support::Harness harness;
  LevelStore store{harness.dataDir()};
};

TEST_F(LevelStoreTest, SavesWholeFilesAndListsThem) {
  Save("Ramp", LevelWithBallAt(0));
  // What a save killed part-way left goes with the next save.
  pid_t gone = fork();
  // The child leaves at once through _exit, so it runs none of the parent's test code or exit
  // handlers. All that is wanted from it is a process id.
  if (gone == 0) _exit(0);
  // Reaping the child frees its id. An unreaped child would remain as a zombie and could still
  // pass for a living process.
  waitpid(gone, nullptr, 0);
  std::ofstream(store.folder() / ("Ramp.json.tmp-" + std::to_string(gone) + "-0")) << "{";
  Save("Ramp", LevelWithBallAt(1));  // over the old one, through a temporary of its own
  Save("Bridge", game::NewLevelScene());
  // The list must match exactly, so a leftover temporary, whether the dead process's or one of
  // these saves' own, would show up here.
  EXPECT_EQ(FilesIn(store.folder()), (std::vector<std::string>{"Bridge.json", "Ramp.json"}));
  EXPECT_EQ(store.Load("Ramp"), LevelWithBallAt(1));
  auto levels = store.List();
  ASSERT_EQ(levels.size(), 2u);
  // Bridge was saved last but comes first: the list goes by name, which the fixed indexes in these
  // tests rely on.
  EXPECT_EQ(levels[0].name, "Bridge");
  EXPECT_EQ(levels[1].scene, "levels/Ramp");
  EXPECT_FALSE(levels[1].proven);
  EXPECT_FALSE(levels[1].completed);
  // -1 stands for no stars recorded, which keeps it apart from any real count.
  EXPECT_EQ(levels[1].bestStars, -1);
  EXPECT_NE(levels[1].modified, fs::file_time_type());
}

TEST_F(LevelStoreTest, RefusesNamesAndScenesALevelCannotHave) {
  // A new level has six objects, 0 to 5, so an appended one is reported as /objects/6. Each scene
  // here breaks one rule, and the path in the message must point at the place.
  Json foreignPrefab = game::NewLevelScene();
  foreignPrefab["objects"].push_back({{"prefab", "PoolBall"}});
  Json foreignKind = game::NewLevelScene();
  foreignKind["objects"][4]["components"] = Json::array({{{"type", "Rigidbody2D"}}});
  Json plainObject = game::NewLevelScene();
  plainObject["objects"].push_back({{"name", "Camera"}});
  Json layer = game::NewLevelScene();
  layer["objects"][4]["layer"] = "Drawing";
  Json linePoints = game::NewLevelScene();
  linePoints["objects"][4]["components"] =
      Json::array({{{"type", "LineRenderer"}, {"positions", Json::array()}}});
  Json noScreen = game::NewLevelScene();
  // Index 1 is the PlayingScreen, so the scene is left without one.
  noScreen["objects"].erase(1);
  struct Case {
    std::string name;
    Json scene;
    std::string says;
  } cases[] = {
      {"../up", game::NewLevelScene(), "not a level name"},
      {"a/b", game::NewLevelScene(), "not a level name"},
      {".hidden", game::NewLevelScene(), "not a level name"},
      {"", game::NewLevelScene(), "not a level name"},
      {"x", foreignPrefab, "/objects/6/prefab: a level cannot place \"PoolBall\""},
      {"x", foreignKind, "/objects/4/components/0/type: a level cannot hold a \"Rigidbody2D\""},
      {"x", plainObject, "/objects/6: a level's objects are the game's elements"},
      {"x", layer, "/objects/4/layer: a level's objects cannot set \"layer\""},
      {"x", linePoints, "/objects/4/components/0/positions: a level cannot set a line's points"},
      {"x", noScreen, "/objects: a level needs one PlayingScreen"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(store.Save(c.name, c.scene, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A refused save must leave no level behind, not even for "x", which is a valid name.
  EXPECT_TRUE(store.List().empty());
}

TEST_F(LevelStoreTest, AProofHoldsForTheLevelAsItWasWon) {
  Save("Ramp", LevelWithBallAt(0));
  EXPECT_FALSE(store.IsProven("Ramp"));
  Prove("Ramp");
  EXPECT_TRUE(store.IsProven("Ramp"));
  EXPECT_EQ((*store.Proof("Ramp"))["scene"], "levels/Ramp");
  // The same level written again (in another layout) stays proven.
  std::ofstream(store.folder() / "Ramp.json") << LevelWithBallAt(0).dump(4);
  // The file was written past the store, so no Save call could have renewed the proof. It holds
  // because the scene is compared by content, not by its bytes.
  EXPECT_TRUE(store.IsProven("Ramp"));
  // Any change makes it unproven until it is won again.
  Save("Ramp", LevelWithBallAt(0.5f));
  EXPECT_FALSE(store.IsProven("Ramp"));
  EXPECT_FALSE(store.List()[0].proven);
  Prove("Ramp");
  EXPECT_TRUE(store.List()[0].proven);

  std::string error;
  // Refused because the replay names another scene, although the level exists. The next one names
  // its scene rightly but has no saved level.
  EXPECT_FALSE(store.SaveProof("Ramp", ReplayOf("Level5"), error));
  EXPECT_NE(error.find("not a replay of \"levels/Ramp\""), std::string::npos) << error;
  EXPECT_FALSE(store.SaveProof("Nothing", ReplayOf("levels/Nothing"), error));
  // The refused replays have not replaced or removed the proof already held.
  EXPECT_TRUE(store.IsProven("Ramp"));
}

TEST_F(LevelStoreTest, RenameDuplicateAndDeleteCarryProofAndProgress) {
  Save("Ramp", game::NewLevelScene());
  Prove("Ramp");
  Save("Other", LevelWithBallAt(2));
  // Progress lives in the settings under keys made from the level's name, not in the level's file,
  // so a rename has to move these keys too.
  engine::Settings::SetInt(GameManager::CompletedKey(PlayMode::CLASSIC, "Ramp"), 1);
  engine::Settings::SetInt(GameManager::StarKey("Ramp"), 2);
  std::string error;
  // The rating is stored with the hash of the scene it was measured on. {120, 6} means 120
  // candidates, of which 6 won.
  ASSERT_TRUE(
      store.SaveRating("Ramp", LevelStore::SceneHash(game::NewLevelScene()), {120, 6}, error));

  EXPECT_FALSE(store.Rename("Ramp", "Other", error));
  EXPECT_NE(error.find("exists already"), std::string::npos) << error;
  // The refused rename must not have overwritten the level that holds the name.
  EXPECT_EQ(store.Load("Other"), LevelWithBallAt(2));

  ASSERT_TRUE(store.Rename("Ramp", "Slope", error)) << error;
  EXPECT_FALSE(store.Exists("Ramp"));
  EXPECT_TRUE(store.IsProven("Slope"));
  // Moving the proof file is not enough: the scene named inside it has to change as well, since a
  // proof must name its own level.
  EXPECT_EQ((*store.Proof("Slope"))["scene"], "levels/Slope");
  ASSERT_TRUE(store.Rating("Slope"));
  EXPECT_EQ(store.Rating("Slope")->wins, 6);
  auto levels = store.List();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].name, "Slope");
  EXPECT_TRUE(levels[1].completed);
  EXPECT_EQ(levels[1].bestStars, 2);
  // The default of -1 comes back only if the old key is gone or holds -1, so a later level called
  // Ramp does not inherit these stars.
  EXPECT_EQ(engine::Settings::GetInt(GameManager::StarKey("Ramp"), -1), -1);

  ASSERT_TRUE(store.Duplicate("Slope", "Slope copy", error)) << error;
  EXPECT_TRUE(store.IsProven("Slope copy"));
  EXPECT_TRUE(store.List()[2].rating);
  EXPECT_EQ(store.List()[2].bestStars, -1);  // a copy has not been played

  ASSERT_TRUE(store.Delete("Slope", error)) << error;
  EXPECT_FALSE(store.Exists("Slope"));
  EXPECT_EQ(engine::Settings::GetInt(GameManager::StarKey("Slope"), -1), -1);
  // Other.json has no proof or rating because it was never given one. Slope's files are gone from
  // all three folders, while the copy keeps its own.
  EXPECT_EQ(
      FilesIn(store.folder()),
      (std::vector<std::string>{"Other.json", "Slope copy.json", "proofs", "proofs/Slope copy.json",
                                "ratings", "ratings/Slope copy.json"}));
  EXPECT_FALSE(store.Delete("Slope", error));
}

TEST(DifficultyTest, TheBandsAreTheShippedLevelsOnes) {
  struct Case {
    game::LevelRating rating;
    const char* word;
  };
  // The share of wins decides, not their number: one win is Hard out of 120 (0.8%) but Medium out
  // of 100 (1%). Medium still holds at 4 of 120 (3.3%), and Easy begins by 5 of 120 (4.2%).
  for (const Case& c :
       {Case{{120, 0}, "Very hard"}, Case{{120, 1}, "Hard"}, Case{{100, 1}, "Medium"},
        Case{{120, 4}, "Medium"}, Case{{120, 5}, "Easy"}, Case{{120, 120}, "Easy"}})
    EXPECT_STREQ(game::DifficultyOf(c.rating), c.word)
        << c.rating.wins << "/" << c.rating.candidates;
}

// Every element the shipped levels use is one a level may hold: each shipped level, saved
// as a level of the player's, is taken whole (the first three also show a tutorial,
// which a level cannot hold).
TEST_F(LevelStoreTest, EveryShippedLevelKeepsToTheLevelRules) {
  for (int level = 1; level <= game::PlayingPanel::LastLevel(); ++level) {
    std::string name = "Level" + std::to_string(level);
    Json scene =
        Json::parse(std::ifstream(testing_support::SourceAssets() / "scenes" / (name + ".json")));
    std::string error;
    bool saved = store.Save(name, scene, error);
    // Levels 1 to 3 must be refused and all later ones accepted, so a shipped level that gains an
    // element the rules do not know fails here.
    EXPECT_EQ(saved, level > 3) << error;
    if (saved) {
      EXPECT_EQ(harness.LoadScene(LevelStore::SceneName(name)), "") << name;
    }
  }
}

TEST_F(LevelStoreTest, NamesAreMadeSafeAndFree) {
  struct Case {
    std::string wanted, safe;
  } cases[] = {
      {"My ramp", "My ramp"},
      {"a/b\\c", "a-b-c"},
      {"../../etc", "-.-etc"},
      {"  .hidden ", "hidden"},
      {"", "Level"},
      {"...", "Level"},
      {"tab\there", "tab-here"},
      {"Über", "Über"},
      {std::string(90, 'x'), std::string(80, 'x')},
      {std::string(79, 'x') + "é", std::string(79, 'x')},
  };
  // The limit is 80 bytes, cut at whole characters: 79 x's and a two-byte "é" make 81 bytes, so
  // the "é" goes entirely and 79 remain. A name with nothing usable left becomes "Level".
  for (auto& c : cases) EXPECT_EQ(LevelStore::SafeName(c.wanted), c.safe) << c.wanted;
  Save("Ramp", game::NewLevelScene());
  Save("Ramp 2", game::NewLevelScene());
  EXPECT_EQ(store.FreeName("Ramp"), "Ramp 3");
  EXPECT_EQ(store.FreeName("Bridge"), "Bridge");
  std::string long80(80, 'y');
  Save(long80, game::NewLevelScene());
  // The suffix counts towards the limit: 80 y's are cut to 78 so that " 2" still fits within 80.
  EXPECT_EQ(store.FreeName(long80), std::string(78, 'y') + " 2");
}

TEST_F(LevelStoreTest, ALevelLoadsByItsSceneNameOnlyFromTheLevelsFolder) {
  Save("Ramp", game::NewLevelScene());
  EXPECT_EQ(harness.LoadScene("levels/Ramp"), "");
  EXPECT_EQ(harness->activeSceneName(), "levels/Ramp");
  fs::create_directories(harness.dataDir() / "secret");
  std::ofstream(harness.dataDir() / "secret/Out.json") << game::NewLevelScene().dump();
  // The link's target is resolved from the levels folder. It is a valid level, so the refusal
  // below can only be about where it lies.
  fs::create_symlink("../secret/Out.json", store.folder() / "Out.json");
  std::ofstream(store.folder() / "Broken.json") << "{\"objects\": [";
  struct Case {
    std::string scene, says;
  } cases[] = {
      {"levels/../secret/Out", "scene \"levels/../secret/Out\": not a scene name"},
      {"levels/", "not a scene name"},
      {"levels/a/b", "not a scene name"},
      {"levels/Nope", "levels/Nope.json: no such scene"},
      {"levels/Out", "levels/Out.json: a link that leads outside the folder"},
      {"levels/Broken", "levels/Broken.json: malformed JSON"},
  };
  for (auto& c : cases) {
    std::string error = harness.LoadScene(c.scene);
    EXPECT_NE(error.find(c.says), std::string::npos) << c.scene << ": " << error;
  }
}

TEST_F(LevelStoreTest, AUserLevelPlaysOnThePlayingScreenUnderItsOwnName) {
  Save("Ramp", game::NewLevelScene());
  int left = 0;
  auto saved = game::PlayingPanel::leaveUserLevel;
  // Replaces a static hook with a counter, so leaving the level can be observed. The lambda refers
  // to a local, so the old hook has to be put back before this test returns.
  game::PlayingPanel::leaveUserLevel = [&left] { ++left; };
  ASSERT_EQ(harness.LoadScene("levels/Ramp"), "");
  harness.Step(2);
  auto* screen = engine::Runtime::Current()->Find("PlayingScreen");
  ASSERT_NE(screen, nullptr);
  auto* panel = screen->GetComponent<game::PlayingPanel>();
  EXPECT_EQ(panel->levelNumberTxt->text, "Ramp");
  // Raises the finish event directly, so the test does not depend on the ball really reaching its
  // goal.
  game::EventManager::FinishLevel(GameManager::playingLevel);
  harness.Step(2);
  EXPECT_TRUE(panel->finished());
  EXPECT_FALSE(screen->transform()
                   ->Find("Canvas/LevelCompletedWindow/Panel/NextButton")
                   ->sceneObject()
                   ->activeSelf());
  auto* note = engine::Runtime::Current()->FindObjectOfType<game::CompletedNote>();
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->note->text, "The ball is home.");  // and nothing of a next level
  EXPECT_TRUE(store.List()[0].completed);
  // Nothing of the shipped levels moved.
  EXPECT_FALSE(engine::Settings::HasKey(GameManager::UnlockKey(PlayMode::CLASSIC, 1)));
  EXPECT_FALSE(engine::Settings::HasKey(GameManager::CompletedKey(PlayMode::CLASSIC, 1)));
  panel->ButtonMenu();
  panel->ButtonPlayNextLevel();
  // Both buttons leave the user level, one call each: a player's level has no next level to go on
  // to.
  EXPECT_EQ(left, 2);
  game::PlayingPanel::leaveUserLevel = saved;

  // A name fits the top bar: smaller as it grows, cut at whole characters past eleven.
  struct Case {
    std::string name, shown;
    int fontSize;
  };
  // Lengths count characters, not bytes: "Über-Ramp" is 9 although "Ü" takes two bytes. Eleven
  // characters still fit whole at size 27. The fifteen of "Über-Rampe lang" become the first ten
  // plus the ellipsis, eleven again, at the same size.
  const Case cases[] = {{"Ramp", "Ramp", 44},
                        {"Über-Ramp", "Über-Ramp", 33},
                        {"My level 12", "My level 12", 27},
                        {"Über-Rampe lang", "Über-Rampe\u2026", 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Save(c.name, game::NewLevelScene());
    ASSERT_EQ(harness.LoadScene("levels/" + c.name), "");
    harness.Step(2);
    // Looked up afresh after each load, because the panel found earlier belongs to a scene loaded
    // before this one.
    auto* label = engine::Runtime::Current()
                      ->Find("PlayingScreen")
                      ->GetComponent<game::PlayingPanel>()
                      ->levelNumberTxt.get();
    EXPECT_EQ(label->text, c.shown);
    EXPECT_EQ(label->fontSize, c.fontSize);
  }
}

}  // namespace
