// "My levels" on the shipped level select, driven by clicks, typing and files dropped on
// the window: the tiles (drawn small, named, proven or not, progress as the shipped tiles
// show it), the chosen level's actions, and imports that never replace a level unasked.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/platform_services.hpp"
#include "engine/ui/image.hpp"
#include "game/editor/level_rules.hpp"
#include "game/editor/level_store.hpp"
#include "game/editor/shared_level.hpp"
#include "game/screens/level_thumbnail.hpp"
#include "game/screens/user_levels_page.hpp"
#include "tests/game/screens/screen_scene.hpp"

using namespace game;
using engine::Json;

namespace {

// Both prefixes end in a slash so that a child's name can be appended directly; checks on the page
// or the window itself spell the path out without it.
const std::string kPage = "Canvas/MyLevels/";
const std::string kWindow = "Canvas/LevelWindow/Panel/";

// Runs on the shipped scenes and prefabs instead of the scratch assets the base fixture offers.
// Tests put levels into the store first and then open the page; a store changed behind an open
// page needs Refresh() before the tiles are read.
class UserLevelsPageTest : public screen_tests::ScreenTest {
 protected:
  // The base resets the class-wide state before a runtime exists. Making the harness here matters,
  // because Open() makes one on the scratch assets whenever d is still empty.
  void SetUp() override {
    ScreenTest::SetUp();
    d = std::make_unique<testing_support::DrawnHarness>(testing_support::SourceAssets());
  }
  // Builds a new store object on the harness's data folder at each call, so a check does not lean
  // on an object the test used earlier.
  LevelStore Store() { return LevelStore(d->harness.dataDir()); }
  // A shipped level kept as a user level: its elements, without what only shipped levels
  // carry (a tutorial).
  void SaveLevel(const std::string& name, const std::string& shipped) {
    Json scene = Json::parse(
        std::ifstream(testing_support::SourceAssets() / "scenes" / (shipped + ".json")));
    Json kept = Json::array();
    // Objects without a "prefab" key and those whose prefab is not in the allowed list are
    // dropped. The rest keep their order, and the scene's other keys stay as they were.
    const auto& allowed = LevelPrefabs();
    for (const Json& o : scene["objects"])
      if (o.contains("prefab") && std::find(allowed.begin(), allowed.end(),
                                            o["prefab"].get<std::string>()) != allowed.end())
        kept.push_back(o);
    scene["objects"] = kept;
    std::string error;
    // A failed ASSERT leaves only this helper, not the calling test, which goes on without the
    // level.
    ASSERT_TRUE(Store().Save(name, scene, error)) << error;
  }
  // The level select in a mode, turned to its first page of "My levels".
  void OpenMyLevels(PlayMode mode = PlayMode::CLASSIC) {
    // The instance has to exist before its mode can be set, and the mode is set before the scene
    // loads so that the page is built for it.
    GameManager::EnsureInstance();
    GameManager::instance->playMode = mode;
    Open("MenuScene");
    auto* menu = rt().FindObjectOfType<MenuPanel>();
    while (menu->page() < menu->shippedPageCount()) Click("Canvas/NextPage");
    // The loop above stops once page() equals shippedPageCount(). Pages count from 0, so that is
    // the first one after the shipped pages.
    ASSERT_TRUE(Shown("Canvas/MyLevels"));
  }
  std::string Tile(int i) { return kPage + "Tiles/UserLevel" + std::to_string(i); }
  // Names of the visible tiles in tile order. The scan ends at the first index without an object,
  // so tiles must be numbered from 0 without gaps; hidden tiles are skipped, not taken as the end.
  std::vector<std::string> TileNames() {
    std::vector<std::string> names;
    for (int i = 0; Find(Tile(i)); ++i)
      if (Shown(Tile(i))) names.push_back(TextOf(Tile(i) + "/Name"));
    return names;
  }
  // Opens the level window for the first visible tile with this name. The early return is what
  // keeps a successful search from reaching the FAIL below.
  void Choose(const std::string& name) {
    for (int i = 0; Find(Tile(i)); ++i)
      if (Shown(Tile(i)) && TextOf(Tile(i) + "/Name") == name) {
        Click(Tile(i));
        ASSERT_TRUE(Shown("Canvas/LevelWindow"));
        return;
      }
    FAIL() << "no tile " << name;
  }
  // A file let go over the window, as the platform hands it over.
  void Drop(const std::filesystem::path& file) {
    // Calls the backend's event sink directly, then runs three frames for the game to react before
    // anything is checked.
    d->backend.eventSink().fileDropped(file.string());
    Step(3);
  }
  void Back() {
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    Step(3);
  }
  std::string Notice() { return TextOf(kPage + "Notice"); }
  // Makes a file to import: stores a shipped level under a passing name, exports it, rewrites the
  // "name" field, and deletes the level again. The store ends up without it, so the same passing
  // name can serve several calls and an import starts from the file alone.
  std::filesystem::path SharedFile(const std::string& name, const std::string& levelName,
                                   const std::string& shipped) {
    SaveLevel(name, shipped);
    std::string text = ExportLevel(Store(), name);
    Json file = Json::parse(text);
    file["name"] = levelName;
    std::string error;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(Store().Delete(name, error)) << error;
    return files.Write(levelName + ".json", file.dump());
  }
  testing_support::TempDir files;
};

TEST_F(UserLevelsPageTest, TilesShowEachLevelSmallWithItsNameProofAndProgress) {
  SaveLevel("Ramp", "Level3");
  SaveLevel("Gates", "Level12");
  // Progress is written straight to the settings under the user level's own name, before the page
  // opens, so no level has to be played.
  engine::Settings::SetInt(GameManager::CompletedKey(PlayMode::COUNTDOWN, std::string("Ramp")), 1);
  engine::Settings::SetInt(GameManager::StarKey(std::string("Ramp")), 1);
  OpenMyLevels(PlayMode::COUNTDOWN);
  Step(2);
  d->MaybeSave("my-levels");
  EXPECT_EQ(TextOf("Canvas/Subtitle"), "My levels");
  EXPECT_TRUE(Shown(kPage + "Tiles/NewLevel"));
  // Ramp was saved first, yet Gates comes first; the tile indices used below rest on this order.
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp"}));
  const std::string ramp = Tile(1), gates = Tile(0);
  EXPECT_EQ(TextOf(ramp + "/Proof"), UserLevelTile::kUnproven);
  EXPECT_TRUE(Shown(ramp + "/Check"));
  EXPECT_FALSE(Shown(gates + "/Check"));
  EXPECT_TRUE(Shown(ramp + "/Star1") && !Shown(ramp + "/Star2"));  // stored 1: two stars
  EXPECT_FALSE(Shown(gates + "/Star0"));

  // The picture is the level's: its ball (coral) and walls (dark) inside the tile's box.
  const engine::Rect box = Bounds(ramp + "/Thumbnail");
  // Bounds() gives an empty rectangle for an element that is not laid out, and counting pixels in
  // it would say nothing about the picture.
  ASSERT_GT(box.width, 0);
  engine::Picture p = d->Capture();
  // Bounds are in canvas units, 1080 by 1920 here, while the capture may have another size; these
  // factors turn units into pixels.
  const float sx = p.width / 1080.0f, sy = p.height / 1920.0f;
  auto count = [&](const char* hex) {
    // The canvas measures y upwards and the picture counts rows downwards, so the box is flipped.
    // With y 1000 and height 200 it covers rows 720 to 920, before scaling by sy.
    return testing_support::CountPixels(
        p, int(box.x * sx), int((1920 - box.y - box.height) * sy), int((box.x + box.width) * sx),
        int((1920 - box.y) * sy), [&](engine::Color c) {
          return testing_support::Near(c, testing_support::Hex(hex), 0.15f);
        });
  };
  EXPECT_GT(count("#F2545B"), 4);
  EXPECT_GT(count("#33363F"), 40);
  // In classic mode the same tile shows its check mark but no stars.
  Click("Canvas/BackButton");
  OpenMyLevels(PlayMode::CLASSIC);
  // The completion was stored under the countdown key only, and each mode has its own key.
  EXPECT_FALSE(Shown(Tile(1) + "/Check"));
  EXPECT_FALSE(Shown(Tile(1) + "/Star0"));
}

TEST_F(UserLevelsPageTest, AChosenLevelIsCopiedRenamedDeletedOnlyOnceConfirmedAndExported) {
  SaveLevel("Ramp", "Level3");
  OpenMyLevels();
  Choose("Ramp");
  Step(12);  // the window eases in
  d->MaybeSave("my-levels-level-window");
  Click(kWindow + "DuplicateButton");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Ramp", "Ramp 2"}));

  Choose("Ramp 2");
  Click(kWindow + "RenameButton");
  ASSERT_TRUE(Shown("Canvas/RenameWindow"));
  // Six presses, one for each character of "Ramp 2", the space included, leave the field empty for
  // the new name.
  for (int i = 0; i < 6; ++i) engine::Input::script()->KeyPress(engine::KeyCode::BACKSPACE);
  engine::Input::script()->Type("Steep ramp");
  // Scripted keys take effect as frames run, so the field is read only after some have passed.
  Step(16);
  EXPECT_EQ(TextOf("Canvas/RenameWindow/Panel/Field/Text"), "Steep ramp");
  Click("Canvas/RenameWindow/Panel/RenameButton");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Ramp", "Steep ramp"}));

  Choose("Steep ramp");
  Click(kWindow + "DeleteButton");
  ASSERT_TRUE(Shown("Canvas/DeleteWindow"));
  EXPECT_EQ(TextOf("Canvas/DeleteWindow/Panel/Title"), "Delete\n“Steep ramp”?");
  Step(12);
  d->MaybeSave("my-levels-delete-question");
  Click("Canvas/DeleteWindow/Panel/CancelButton");
  // Asks the store, not the tiles: cancelling must leave the level itself in place.
  EXPECT_TRUE(Store().Exists("Steep ramp"));
  Choose("Steep ramp");
  Click(kWindow + "DeleteButton");
  Click("Canvas/DeleteWindow/Panel/DeleteButton");
  EXPECT_FALSE(Store().Exists("Steep ramp"));
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Ramp"}));

  Choose("Ramp");
  Click(kWindow + "ExportButton");
  const auto file = d->harness.dataDir() / "shared" / "Ramp.json";
  EXPECT_EQ(Notice(), "Exported to " + file.string());
  d->MaybeSave("my-levels-export-line");
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Reading the export back through the shared-file parser shows that the file can be imported,
  // not merely that it was written.
  EXPECT_EQ(SharedLevelFile::Parse(text, "Ramp.json", rt().resources()).name, "Ramp");
}

TEST_F(UserLevelsPageTest, RenamedByTapsAloneOnTheGamesOwnKeyboard) {
  SaveLevel("Ramp", "Level3");
  OpenMyLevels();
  Choose("Ramp");
  Click(kWindow + "RenameButton");
  // Nothing was ever typed here: the game's keyboard shows, the window lifted above it.
  const std::string keys = "Canvas/RenameWindow/Keyboard/Keys/";
  ASSERT_TRUE(Shown("Canvas/RenameWindow/Keyboard"));
  Step(12);
  d->MaybeSave("my-levels-rename-keyboard");
  // "Ramp" has four characters, so four taps empty the field and bring about the capital at the
  // start of a name.
  for (int i = 0; i < 4; ++i) Click(keys + "Backspace");
  EXPECT_EQ(TextOf("Canvas/RenameWindow/Panel/Field/Text"), "");
  // An empty name starts with a capital; Shift gives one more.
  for (const char* k : {"s", "t", "e", "e", "p", "Space", "Shift", "r", "a", "m", "p", "2"})
    Click(keys + k);
  EXPECT_EQ(TextOf("Canvas/RenameWindow/Panel/Field/Text"), "Steep Ramp2");
  // Done confirms the rename by itself; the window's own RenameButton is not clicked.
  Click(keys + "Done");
  EXPECT_FALSE(Shown("Canvas/RenameWindow"));
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Steep Ramp2"}));

  // Once a keyboard has typed and the mouse pressed, the window opens without it.
  engine::Input::script()->KeyPress(engine::KeyCode::Z);
  Step(2);
  Choose("Steep Ramp2");
  Click(kWindow + "RenameButton");
  ASSERT_TRUE(Shown("Canvas/RenameWindow"));
  EXPECT_FALSE(Shown("Canvas/RenameWindow/Keyboard"));
}

TEST_F(UserLevelsPageTest, AStoredRatingShowsAsADifficultyUntilTheLevelChanges) {
  SaveLevel("Ramp", "Level3");
  SaveLevel("Gates", "Level12");
  LevelStore store = Store();
  std::string error;
  // A rating is stored with the hash of the scene it was measured on. Ramp gets its real hash and
  // shows a difficulty; Gates gets a string that cannot match, so its rating is ignored.
  const std::string hash = LevelStore::SceneHash(store.Load("Ramp"));
  ASSERT_TRUE(store.SaveRating("Ramp", hash, {120, 3}, error)) << error;
  ASSERT_TRUE(store.SaveRating("Gates", "a level it was not", {120, 30}, error)) << error;
  OpenMyLevels();
  auto difficulty = [&](int i) { return TextOf(Tile(i) + "/Difficulty"); };
  ASSERT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp"}));
  EXPECT_EQ(difficulty(0), "") << "measured on another level";
  EXPECT_EQ(difficulty(1), "Medium");
  d->MaybeSave("my-levels-difficulty");

  // The level changed: its rating no longer holds.
  Json changed = store.Load("Ramp");
  // One more wall is enough to give the scene another hash.
  changed["objects"].push_back(Json{{"prefab", "Wall"}, {"name", "New wall"}});
  ASSERT_TRUE(store.Save("Ramp", changed, error)) << error;
  // The level was saved through the test's own store while the page was open, so the page has to
  // be told to read it again.
  rt().FindObjectOfType<UserLevelsPage>()->Refresh();
  EXPECT_EQ(difficulty(1), "");
  // The store itself no longer returns the rating, so the empty label is not just a matter of
  // display.
  EXPECT_FALSE(store.Rating("Ramp"));
}

TEST_F(UserLevelsPageTest, PlayingALevelAndLeavingItComesBackToItsPage) {
  SaveLevel("Ramp", "Level3");
  OpenMyLevels();
  Choose("Ramp");
  Click(kWindow + "PlayButton");
  ASSERT_EQ(rt().activeSceneName(), "levels/Ramp");
  Step(10);
  Back();  // pauses
  Click(screen_tests::S + "PauseWindow/Panel/MenuButton");
  ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  // No NextPage click comes before this: the menu has to reopen on the user levels by itself.
  EXPECT_TRUE(Shown("Canvas/MyLevels"));
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Ramp"}));
}

TEST_F(UserLevelsPageTest, ADroppedFileIsImportedAndOneOfATakenNameAsksFirst) {
  SaveLevel("Ramp", "Level3");
  const auto gates = SharedFile("tmp", "Gates", "Level12");
  // Carries Level12's elements under the name Ramp, whereas the stored Ramp came from Level3. The
  // different content is what lets the checks below tell a replaced level from a kept one.
  const auto ramp = SharedFile("tmp", "Ramp", "Level12");  // another level of a name taken
  OpenMyLevels();

  Drop(gates);
  EXPECT_EQ(Notice(), "Imported “Gates”, not proven yet.");  // no proof to replay
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp"}));

  // Snapshot to compare with after each answer: the open question, Cancel and Keep both must leave
  // Ramp equal to it, and only Replace may change it.
  const Json before = Store().Load("Ramp");
  Drop(ramp);
  ASSERT_TRUE(Shown("Canvas/ImportWindow"));
  Step(12);
  d->MaybeSave("my-levels-import-question");
  EXPECT_EQ(Store().Load("Ramp"), before);
  Click("Canvas/ImportWindow/Panel/CancelButton");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp"}));

  Drop(ramp);
  Click("Canvas/ImportWindow/Panel/KeepBothButton");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp", "Ramp 2"}));
  EXPECT_EQ(Store().Load("Ramp"), before);

  Drop(ramp);
  Click("Canvas/ImportWindow/Panel/ReplaceButton");
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates", "Ramp", "Ramp 2"}));
  EXPECT_NE(Store().Load("Ramp"), before);
  // Both now come from the same dropped file, one through Keep both and one through Replace, so
  // their scenes must match.
  EXPECT_EQ(Store().Load("Ramp"), Store().Load("Ramp 2"));

  // What the strict reader refuses is said in one line, and nothing is stored.
  Drop(files.Write("broken.json", "{\"format\": \"scribball-level\", "));
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // parser's own wording after it open.
  EXPECT_EQ(Notice().rfind("Cannot import it: broken.json", 0), 0u) << Notice();
  // Gates, Ramp and Ramp 2 from the steps above; the broken file adds none.
  EXPECT_EQ(Store().List().size(), 3u);
}

TEST_F(UserLevelsPageTest,
       FilesDroppedOnTheShippedPagesTurnToMyLevelsAndOnOtherScreensAreForgotten) {
  const auto gates = SharedFile("tmp", "Gates", "Level12");
  Open("SplashScene");
  Drop(gates);
  Click("Canvas/PlayButton");
  Click("Canvas/ClassicCard");
  Step(3);
  // The file dropped on the splash screen was not held back for later: reaching the level select
  // neither imports it nor turns the page.
  EXPECT_TRUE(Store().List().empty());
  EXPECT_FALSE(Shown("Canvas/MyLevels"));
  // The same file again, now with a shipped page showing; this time the page turns without a
  // NextPage click and the level is stored.
  Drop(gates);
  EXPECT_TRUE(Shown("Canvas/MyLevels"));
  EXPECT_EQ(TileNames(), (std::vector<std::string>{"Gates"}));
}

}  // namespace
