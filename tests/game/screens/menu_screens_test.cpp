// The title, mode and level-select screens as shipped, in a scratch copy with small
// level scenes: the first visit of a mode, locks, marks and stars per mode, the way to a
// level, the music switch and its controller across scenes, the back key, the outside
// addresses and the pages of a long level list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/screens/color_mark.hpp"
#include "game/screens/level_button.hpp"
#include "game/screens/level_scenes.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/show_link_game.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/screens/splash_panel.hpp"
#include "tests/game/screens/screen_scene.hpp"

using namespace game;
using screen_tests::Json;

namespace {

// The trailing slash matters: Tile appends the level's name directly, so Tile(3) gives
// "Canvas/Levels/Level3". Lock, Check, Number and the stars are then reached as children of that
// path.
const std::string kTiles = "Canvas/Levels/";

// SetUp leaves the harness built but no scene open, so a test can store progress, add levels or
// edit the title's file before the screen that reads them comes up. Tests about a second start
// replace d with harnesses that share a data folder.
class MenuScreensTest : public screen_tests::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Without overwrite_existing, copy_file throws when the target file is already there.
    for (const char* scene : {"SplashScene", "ModeScene", "MenuScene"})
      std::filesystem::copy_file(
          testing_support::SourceAssets() / "scenes" / (std::string(scene) + ".json"),
          assets.path() / "scenes" / (std::string(scene) + ".json"),
          std::filesystem::copy_options::overwrite_existing);
    WriteLevels(4);
    d = std::make_unique<testing_support::DrawnHarness>(assets.path());
  }
  // Level scenes 1..n: just a camera, enough to be loaded by name.
  void WriteLevels(int n) {
    // Numbering starts at 1 to match Tile. A test may call this again for more levels: it rewrites
    // 1..n and leaves higher ones in place, so a smaller n removes nothing. The tests do so before
    // they open the level select.
    for (int i = 1; i <= n; ++i)
      Write("Level" + std::to_string(i), Json::array({{{"name", "Main Camera"},
                                                       {"tag", "MainCamera"},
                                                       {"components", {{{"type", "Camera"}}}}}}));
  }
  // Mode screen, then a mode card, then the level select.
  void OpenMenuIn(const std::string& card) {
    // Goes through the card rather than opening MenuScene directly, because the click on the card
    // is what chooses the play mode.
    Open("ModeScene");
    Click("Canvas/" + card);
    // A failed ASSERT here returns from this helper only; the calling test is marked as failed but
    // runs on.
    ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  }
  std::string Tile(int level) { return kTiles + "Level" + std::to_string(level); }
  // Needs all three: the tile exists, its button takes input and its lock is hidden. A missing
  // tile also gives false, so a test that expects a locked tile should check the Lock as well.
  bool Unlocked(int level) {
    engine::SceneObject* o = Find(Tile(level));
    return o && o->GetComponent<engine::Button>()->interactable && !Shown(Tile(level) + "/Lock");
  }
  // Counts how many of Star0 to Star2 are shown, from 0 to 3, but not which ones: Star0 with Star2
  // would also give 2.
  int Stars(int level) {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Shown(Tile(level) + "/Star" + std::to_string(i));
    return n;
  }
  void Key(engine::KeyCode key) {
    engine::Input::script()->KeyPress(key);
    // The tests read the active scene right after the key, so these steps have to cover both the
    // handling of the press and the scene change it causes.
    Step(3);
  }
  // Looked up anew at each call, so a test that rebuilds its harness does not go on with the old
  // controller. The pointer is borrowed and must not be deleted.
  SoundController* Music() { return SoundController::instance.get(); }
  // The title scene with these addresses behind its rate and more-games buttons.
  void WithAddresses(const std::string& rate, const std::string& more) {
    // Changes only the scene file, so it has to run before the title is opened; a title already on
    // screen keeps its old addresses.
    auto file = assets.path() / "scenes/SplashScene.json";
    // The temporary input stream closes at the end of this statement, before the same file is
    // opened for writing below.
    Json scene = Json::parse(std::ifstream(file));
    for (Json& o : scene["objects"]) {
      // Indexing a mutable Json object with a missing key would insert that key as null, so
      // objects without components are passed over first.
      if (!o.contains("components")) continue;
      for (Json& c : o["components"]) {
        if (c["type"] == "SplashPanel") c["url"] = rate;
        if (c["type"] == "ShowLinkGame") c["linkGame"] = more;
      }
    }
    std::ofstream(file) << scene.dump(1);
  }
  // An image without a sprite gives an empty name, so the comparison in the test fails instead of
  // a null pointer being read.
  std::string MusicSprite() {
    auto* image = Find("Canvas/Buttons/MusicButton/Glyph")->GetComponent<engine::Image>();
    return image->sprite ? image->sprite->name : "";
  }
};

TEST_F(MenuScreensTest, TheFirstVisitOfAModeUnlocksLevelOneAndShowsOnlyThatModesProgress) {
  // Classic progress that would show on tiles 1 and 2 if the screen read the wrong mode's keys.
  // Level 2 is the telling one below: unlocked in classic, it must still be locked in countdown.
  engine::Settings::SetInt("UnLockCLASSIC2", 1);
  engine::Settings::SetInt("CompletedCLASSIC1", 1);
  engine::Settings::SetInt("CompletedCLASSIC2", 1);
  OpenMenuIn("CountdownCard");
  EXPECT_EQ(GameManager::instance->playMode, PlayMode::COUNTDOWN);
  EXPECT_EQ(TextOf("Canvas/ModeTitle"), "Countdown");
  EXPECT_EQ(Stored("UnLockCOUNTDOWN1"), 1);  // written by the visit
  EXPECT_TRUE(Unlocked(1));
  for (int level = 2; level <= 4; ++level) {
    SCOPED_TRACE(level);
    EXPECT_FALSE(Unlocked(level));
    EXPECT_TRUE(Shown(Tile(level) + "/Lock"));
    EXPECT_EQ(TextOf(Tile(level) + "/Number"), std::to_string(level));
  }
  for (int level : {1, 2}) EXPECT_FALSE(Shown(Tile(level) + "/Check"));  // classic-only
  // A locked tile takes no click.
  Click(Tile(2));
  EXPECT_EQ(rt().activeSceneName(), "MenuScene");
  d->MaybeSave("level-select-countdown-first-visit");
}

TEST_F(MenuScreensTest, ACountdownRatingShowsItsStarsInCountdownOnly) {
  // Level 1 is completed in both modes, level 2 in countdown only, so the two visits below must
  // differ in the mark of level 2.
  for (const char* key : {"UnLockCOUNTDOWN2", "CompletedCOUNTDOWN1", "CompletedCLASSIC1",
                          "UnLockCLASSIC2", "CompletedCOUNTDOWN2"})
    engine::Settings::SetInt(key, 1);
  // This key names no mode, unlike the others. The classic visit below therefore finds the same
  // rating and must still show no stars.
  engine::Settings::SetInt("Star1", 1);  // two stars
  // Level 2 is completed without a stored rating: the mark, no stars.
  OpenMenuIn("CountdownCard");
  EXPECT_TRUE(Shown(Tile(1) + "/Check"));
  EXPECT_EQ(Stars(1), 2);
  EXPECT_TRUE(Shown(Tile(2) + "/Check"));
  EXPECT_EQ(Stars(2), 0);
  // Level 2 is completed but no unlock is stored for level 3: completion alone does not open the
  // next tile.
  EXPECT_TRUE(Unlocked(3) == false);
  d->MaybeSave("level-select-countdown");

  // Changes the mode within the same run, so the tiles must follow the new mode and not keep what
  // countdown showed.
  Click("Canvas/BackButton");
  Click("Canvas/ClassicCard");
  EXPECT_TRUE(Shown(Tile(1) + "/Check"));
  EXPECT_EQ(Stars(1), 0);
  EXPECT_FALSE(Shown(Tile(2) + "/Check"));
  d->MaybeSave("level-select-classic");
}

TEST_F(MenuScreensTest, StoredValuesOtherThanOneAreNeitherUnlockedNorCompleted) {
  // SetUp wrote only four levels; the tiles for 5 and 6 need their scenes before the menu opens.
  WriteLevels(6);
  // Levels 2 to 5 hold other values than 1 under both keys; level 6 holds 1.
  const int stored[] = {2, -1, 0, 100, 1};
  // The index is level - 2: level 2 gets 2, level 3 gets -1, level 4 gets 0, level 5 gets 100 and
  // level 6 gets 1.
  for (int level = 2; level <= 6; ++level)
    for (const char* key : {"UnLockCOUNTDOWN", "CompletedCOUNTDOWN"})
      engine::Settings::SetInt(key + std::to_string(level), stored[level - 2]);
  OpenMenuIn("CountdownCard");
  for (int level = 2; level <= 5; ++level) {
    EXPECT_FALSE(Unlocked(level)) << level;
    EXPECT_FALSE(Shown(Tile(level) + "/Check")) << level;
  }
  // The counter-check: it proves that these keys are read at all, so the refusals above come from
  // the values. It also shows that a level can be open while the one before it is locked.
  EXPECT_TRUE(Unlocked(6));
  EXPECT_TRUE(Shown(Tile(6) + "/Check"));
}

TEST_F(MenuScreensTest, StarImagesFollowTheStoredRatingWhateverItHolds) {
  WriteLevels(7);
  // Level to stored rating to stars shown: one more star than the rating, at most all
  // three, none for no rating or a negative one.
  const struct {
    // Row i belongs to level i + 1. The row with 2147483647 guards the "one more star" rule:
    // adding 1 to the largest 32-bit int would overflow, so the rating has to be limited or
    // compared without that sum.
    int stored, stars;
  } cases[] = {{0, 1}, {2, 3}, {3, 3}, {2147483647, 3}, {-1, 0}, {-2, 0}, {-2147483647, 0}};
  for (int level = 1; level <= 7; ++level) {
    // Every level is completed and unlocked, which leaves the rating as the only difference
    // between the tiles.
    engine::Settings::SetInt("CompletedCOUNTDOWN" + std::to_string(level), 1);
    engine::Settings::SetInt("UnLockCOUNTDOWN" + std::to_string(level), 1);
    engine::Settings::SetInt("Star" + std::to_string(level), cases[level - 1].stored);
  }
  OpenMenuIn("CountdownCard");
  for (int level = 1; level <= 7; ++level)
    EXPECT_EQ(Stars(level), cases[level - 1].stars) << "stored " << cases[level - 1].stored;
}

TEST_F(MenuScreensTest, CountdownThenLevelThreeLoadsLevelThreeInCountdown) {
  // Level 2 stays locked, so the click below depends on level 3's own key.
  engine::Settings::SetInt("UnLockCOUNTDOWN3", 1);
  OpenMenuIn("CountdownCard");
  // Opened directly, the mode screen made the persistent objects, the music playing.
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  Click(Tile(3));
  EXPECT_EQ(rt().activeSceneName(), "Level3");
  EXPECT_EQ(GameManager::playingLevel, 3);
  // The manager has to outlive the change to the level scene, as it carries the chosen mode there;
  // this is checked before it is used.
  ASSERT_TRUE(GameManager::instance.alive());
  EXPECT_EQ(GameManager::instance->playMode, PlayMode::COUNTDOWN);
}

TEST_F(MenuScreensTest, TheMusicSwitchStopsTheMusicAtOnceAndStaysOffOnTheNextStart) {
  // Both harnesses get this folder, which is how the switch set in the first reaches the second.
  // As a local it is destroyed before the fixture's members, hence the d.reset() at the end of the
  // test.
  testing_support::TempDir data("scribball-music");
  // Dropped first because the assignment below would otherwise build the new harness while the old
  // one still exists.
  d.reset();
  d = std::make_unique<testing_support::DrawnHarness>(assets.path(), 540, 960, data.path());
  Open("SplashScene");
  ASSERT_NE(Music(), nullptr);
  EXPECT_TRUE(Music()->IsPlaying());
  EXPECT_TRUE(SoundController::IsMusicOn());  // no key yet: on
  EXPECT_EQ(MusicSprite(), "sound_on");
  d->MaybeSave("splash");

  Click("Canvas/Buttons/MusicButton");
  EXPECT_EQ(Stored("Music"), 0);
  EXPECT_FALSE(Music()->IsPlaying());
  EXPECT_EQ(MusicSprite(), "sound_off");

  // The next start of the game.
  d.reset();
  screen_tests::ResetState();
  d = std::make_unique<testing_support::DrawnHarness>(assets.path(), 540, 960, data.path());
  Open("SplashScene");
  Step(5);
  EXPECT_FALSE(Music()->IsPlaying());
  // Counts starts as well as the state, so music that began and was stopped again within these
  // steps would be noticed.
  EXPECT_EQ(MusicStarts(), 0);
  EXPECT_EQ(MusicSprite(), "sound_off");
  Click("Canvas/Buttons/MusicButton");
  EXPECT_EQ(Stored("Music"), 1);
  EXPECT_TRUE(Music()->IsPlaying());
  d.reset();
}

TEST_F(MenuScreensTest, OneControllerPlaysOnAcrossScenesAndASecondOneRemovesItself) {
  Open("SplashScene");
  SoundController* first = Music();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MusicStarts(), 1);
  Click("Canvas/PlayButton");
  ASSERT_EQ(rt().activeSceneName(), "ModeScene");
  EXPECT_TRUE(first->IsPlaying());
  Click("Canvas/BackButton");
  ASSERT_EQ(rt().activeSceneName(), "SplashScene");
  // The reopened title brings a second controller; this step gives it time to remove itself before
  // the count.
  Step();
  EXPECT_EQ(Music(), first);
  int controllers = 0;
  // AllObjects can still list destroyed objects, so they are filtered out of the count.
  for (engine::SceneObject* o : rt().AllObjects())
    if (!o->IsDestroyed() && o->GetComponent<SoundController>()) ++controllers;
  EXPECT_EQ(controllers, 1);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(MusicStarts(), 1);  // not restarted
  auto* source = first->sceneObject()->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->loop);
  ASSERT_NE(source->clip, nullptr);
  EXPECT_GT(source->clip->length(), 10.0);
}

TEST_F(MenuScreensTest, TheBackKeyWalksBackOneScreenAndQuitsFromTheTitle) {
  Open("SplashScene");
  Click("Canvas/PlayButton");
  Click("Canvas/ClassicCard");
  ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  Key(engine::KeyCode::ESCAPE);
  EXPECT_EQ(rt().activeSceneName(), "ModeScene");
  Key(engine::KeyCode::ESCAPE);
  EXPECT_EQ(rt().activeSceneName(), "SplashScene");
  // Checked before the third press, so a quit requested by either earlier one would show.
  EXPECT_FALSE(rt().quitRequested());
  Key(engine::KeyCode::ESCAPE);
  EXPECT_TRUE(rt().quitRequested());
}

TEST_F(MenuScreensTest, TheTitleOffersOnlyButtonsWithAnAddressAndOpensEachOneItHolds) {
  // As shipped: no placeholder addresses, so neither button is offered, and the row of
  // the others stays centred.
  Open("SplashScene");
  EXPECT_EQ(rt().FindObjectOfType<SplashPanel>()->url, "");
  EXPECT_EQ(rt().FindObjectOfType<ShowLinkGame>()->linkGame, "");
  EXPECT_FALSE(Shown("Canvas/Buttons/RateButton"));
  EXPECT_FALSE(Shown("Canvas/Buttons/MoreButton"));
  const engine::Rect music = Bounds("Canvas/Buttons/MusicButton"),
                     settings = Bounds("Canvas/Buttons/SettingsButton");
  // The row runs from the left edge of the music button to the right edge of the settings button.
  // It is centred when the two add up to the screen's width: edges at 340 and 740, for example,
  // give 1080.
  EXPECT_NEAR(music.x + settings.x + settings.width, 1080, 1);

  // With addresses set in the scene: each button opens its own.
  WithAddresses("https://example.com/rate-this", "https://example.com/more-of-this");
  Open("SplashScene");
  EXPECT_TRUE(Shown("Canvas/Buttons/RateButton"));
  Click("Canvas/Buttons/RateButton");
  Click("Canvas/Buttons/MoreButton");
  // Pressed a second time to show that a repeated address is opened again and that the order of
  // the presses is kept.
  Click("Canvas/Buttons/RateButton");
  auto* recorder = engine::PlatformServices::Of(rt()).recorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->opened(), (std::vector<std::string>{"https://example.com/rate-this",
                                                          "https://example.com/more-of-this",
                                                          "https://example.com/rate-this"}));
  EXPECT_FALSE(Shown("Canvas/Notice"));
}

TEST_F(MenuScreensTest, AnAddressThatCannotBeOpenedIsToldInOneLine) {
  WithAddresses("https://example.com/rate-this", "https://example.com/more-of-this");
  Open("SplashScene");
  engine::PlatformServices::Of(rt()).recorder()->SetFailing(true);  // refused at once
  Click("Canvas/Buttons/MoreButton");
  EXPECT_TRUE(Shown("Canvas/Notice"));
  EXPECT_EQ(TextOf("Canvas/Notice"), "Could not open the page.");
  d->MaybeSave("title-address-failed");
  Seconds(3.5f);
  EXPECT_FALSE(Shown("Canvas/Notice"));

  // Handed to an opener that then fails (no browser): told once it has ended.
  d.reset();
  screen_tests::ResetState();
  d = std::make_unique<testing_support::DrawnHarness>(assets.path());
  // The command "false" starts normally and then exits with a failure status, so the failure is
  // known only after the process has ended, unlike the refusal above. The opener is put in place
  // before the title opens.
  rt().AddSystem(
      std::make_unique<engine::PlatformServices>(std::make_unique<engine::DesktopOpener>("false")));
  Open("SplashScene");
  Click("Canvas/Buttons/RateButton");
  EXPECT_TRUE(d->harness.StepUntil(
      [&] {
        // The process runs in real time while the steps are simulated, so each check waits a
        // little. With up to 2000 steps of 2 ms it gets at least 4 seconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Shown("Canvas/Notice");
      },
      2000));
}

TEST_F(MenuScreensTest, TheSettingsWindowSwitchesMusicEffectsAndColourKeptAcrossStarts) {
  const std::string w = "Canvas/SettingsWindow/Panel/";
  testing_support::TempDir data("scribball-settings");
  d.reset();
  d = std::make_unique<testing_support::DrawnHarness>(assets.path(), 540, 960, data.path());
  Open("SplashScene");
  EXPECT_FALSE(Shown("Canvas/SettingsWindow"));
  Click("Canvas/Buttons/SettingsButton");
  ASSERT_TRUE(Shown("Canvas/SettingsWindow"));
  EXPECT_EQ(TextOf(w + "MusicSwitch/Label"), "On");
  EXPECT_EQ(TextOf(w + "EffectsSwitch/Label"), "On");
  auto* mark = rt().FindObjectOfType<ColorMark>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->marked(), 0);

  Click(w + "MusicSwitch");
  EXPECT_EQ(Stored("Music"), 0);
  EXPECT_FALSE(Music()->IsPlaying());
  EXPECT_EQ(TextOf(w + "MusicSwitch/Label"), "Off");
  EXPECT_EQ(MusicSprite(), "sound_off");  // the title's own switch follows
  Click(w + "EffectsSwitch");
  EXPECT_EQ(Stored("Effects"), 0);
  EXPECT_EQ(TextOf(w + "EffectsSwitch/Label"), "Off");
  // The effect is loaded first, so that the empty list below comes from the switch and not from a
  // missing sound.
  framework::ZoAudio::instance()->Load({"success"});
  framework::ZoAudio::instance()->Play("success");
  EXPECT_TRUE(Played().empty());
  Click(w + "Color5");
  EXPECT_EQ(Stored("Color"), 5);
  EXPECT_EQ(mark->marked(), 5);
  // The stored number alone would not show that the mark moved, so its centre is compared with the
  // colour's on both axes.
  EXPECT_NEAR(Bounds(w + "Mark").center().x, Bounds(w + "Color5").center().x, 0.5f);
  EXPECT_NEAR(Bounds(w + "Mark").center().y, Bounds(w + "Color5").center().y, 0.5f);
  d->MaybeSave("settings-window");
  Key(engine::KeyCode::ESCAPE);  // back closes the window, it does not quit
  EXPECT_FALSE(Shown("Canvas/SettingsWindow"));
  EXPECT_FALSE(rt().quitRequested());

  // The next start keeps all three.
  d.reset();
  screen_tests::ResetState();
  d = std::make_unique<testing_support::DrawnHarness>(assets.path(), 540, 960, data.path());
  Open("SplashScene");
  Click("Canvas/Buttons/SettingsButton");
  EXPECT_EQ(TextOf(w + "MusicSwitch/Label"), "Off");
  EXPECT_EQ(TextOf(w + "EffectsSwitch/Label"), "Off");
  EXPECT_EQ(rt().FindObjectOfType<ColorMark>()->marked(), 5);
  // The audio object itself must be muted after a start, not just the label in the window; the
  // click below then lifts it.
  EXPECT_TRUE(framework::ZoAudio::instance()->mute);
  Click(w + "EffectsSwitch");
  EXPECT_FALSE(framework::ZoAudio::instance()->mute);
  d.reset();
}

TEST_F(MenuScreensTest, ThirtyLevelsSpreadOverPagesAndEachLevelHasOneTile) {
  WriteLevels(30);
  // With 20 tiles to a page, level 23 lies on the second one, and the visit itself unlocks only
  // level 1. So the menu opens at page index 1, which the text counts from one as "2 / 3": two
  // pages of levels and "My levels".
  engine::Settings::SetInt("UnLockCLASSIC23", 1);
  OpenMenuIn("ClassicCard");
  auto* menu = rt().FindObjectOfType<MenuPanel>();
  ASSERT_NE(menu, nullptr);
  // An ASSERT, because the loop below indexes all 30 entries.
  ASSERT_EQ(menu->levelButtons.size(), 30u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(menu->levelButtons[i]->level, i + 1);
  // Opens on the page of the furthest unlocked level; "My levels" comes after the levels.
  EXPECT_EQ(menu->shippedPageCount(), 2);
  EXPECT_EQ(menu->pageCount(), 3);
  EXPECT_EQ(menu->page(), 1);
  EXPECT_EQ(TextOf("Canvas/PageText"), "2 / 3");
  EXPECT_TRUE(Shown("Canvas/NextPage"));
  EXPECT_TRUE(Shown(Tile(23)));
  EXPECT_FALSE(Shown(Tile(20)));
  Click("Canvas/PrevPage");
  EXPECT_EQ(menu->page(), 0);
  EXPECT_TRUE(Shown(Tile(1)) && Shown(Tile(20)));
  EXPECT_FALSE(Shown(Tile(21)));
  EXPECT_FALSE(Shown("Canvas/PrevPage"));
  // Every tile on a page lies inside the screen, none over another.
  std::vector<engine::Rect> rects;
  for (int level = 1; level <= 20; ++level) {
    engine::Rect r = Find(Tile(level))->GetComponent<engine::RectTransform>()->rect();
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, 1080);
    EXPECT_GE(r.y, 200);  // above the page arrows
    // Compares each tile with those before it, so every pair is checked once. The comparisons are
    // strict: tiles that only share an edge do not count as overlapping.
    for (const engine::Rect& o : rects)
      EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height &&
                   o.y < r.y + r.height);
    rects.push_back(r);
  }
  // Level 3 is third on its page as 23 is on the next. A click that still reached the hidden,
  // unlocked 23 would leave the menu.
  Click(Tile(23 - 20));  // tile 3 is locked in this set-up
  EXPECT_EQ(rt().activeSceneName(), "MenuScene");
  d->MaybeSave("level-select-page-one");
  // From any page of levels a button leads straight to "My levels", and is gone there.
  ASSERT_TRUE(Shown("Canvas/MyLevelsButton"));
  engine::Rect corner =
      Find("Canvas/MyLevelsButton")->GetComponent<engine::RectTransform>()->rect();
  EXPECT_LE(corner.x + corner.width, 1080);
  Click("Canvas/MyLevelsButton");
  EXPECT_EQ(menu->page(), 2);
  EXPECT_EQ(TextOf("Canvas/Subtitle"), "My levels");
  EXPECT_FALSE(Shown("Canvas/MyLevelsButton"));
  Click("Canvas/PrevPage");
  EXPECT_TRUE(Shown("Canvas/MyLevelsButton"));
}

// The shipped level select has one tile per shipped level scene.
TEST(ShippedMenuTest, HasOneTilePerLevelScene) {
  // This test has no fixture, so it resets the shared state itself, before and after. The inner
  // block ends the harness's life before the second reset.
  screen_tests::ResetState();
  {
    testing_support::Harness h;
    // LoadScene returns an empty text on success.
    ASSERT_EQ(h.LoadScene("MenuScene"), "");
    h.Step();
    std::vector<int> levels = LevelScenes();
    // Two empty lists would agree with each other, so at least one level is required.
    ASSERT_FALSE(levels.empty());
    auto* menu = h->FindObjectOfType<MenuPanel>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->levelButtons.size(), levels.size());
    // Compares position by position, so the order counts too, and the numbers may have gaps: each
    // tile must carry the number of its scene, not its index.
    for (size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(menu->levelButtons[i]->level, levels[i]);
      EXPECT_EQ(menu->levelButtons[i]->myText->text, std::to_string(levels[i]));
    }
    h.Shutdown();
  }
  screen_tests::ResetState();
}

}  // namespace
