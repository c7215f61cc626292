// Adverts over a real level, from the first scene's initiators to the playing screen:
// the skip button through a rewarded video watched to its end or closed early, the
// interstitial on game over and its fresh request after it closes, presses held away
// from everything under a full-screen advert, and how the adverts look over a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/ui/canvas.hpp"
#include "game/screens/playing_panel.hpp"
#include "tests/game/screens/screen_scene.hpp"
#include "tests/support/ads.hpp"

using engine::ads::AdsSystem;
using framework::AdType;
using framework::ZoDisplayAds;
using framework::ZoMonetization;
using game::PlayingPanel;
using screen_tests::Json;
using screen_tests::kDone;
using screen_tests::kOver;
using screen_tests::kSkip;
using screen_tests::S;

namespace {

class AdvertFlowTest : public screen_tests::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::filesystem::copy_file(testing_support::SourceAssets() / "scenes/Level1.json",
                               assets.path() / "scenes/Level1.json",
                               std::filesystem::copy_options::overwrite_existing);
    Write("SplashScene",
          Json::array({{{"prefab", "DisplayAdsInitiator"}}, {{"prefab", "VideoAdsInitiator"}}}));
    Write("MenuScene", Json::array({{{"name", "Menu"}}}));
    engine::Application::SetLaunchMode("countdown");
  }

  // The first scene, then Level1 in the countdown mode with every advert loaded.
  void Play(bool closesByItself = false) {
    d = std::make_unique<testing_support::DrawnHarness>(assets.path());
    ads = &AdsSystem::Install(rt());
    ads->SetClosesByItself(closesByItself);
    Open("SplashScene");
    Open("Level1");
    panel = rt().FindObjectOfType<PlayingPanel>();
    ASSERT_NE(panel, nullptr);
    Seconds(2.5f);  // the rewarded video and the interstitial are ready
    ASSERT_TRUE(ZoDisplayAds::interstitialAd && ZoDisplayAds::interstitialAd->IsLoaded());
  }
  bool CloseAdvert() {
    bool tapped = testing_support::TapAt(ads->CloseButtonScreenPoint());
    Step(3);
    return tapped;
  }

  size_t LiveObjects() {
    size_t n = 0;
    for (engine::SceneObject* o : rt().AllObjects()) n += !o->IsDestroyed();
    return n;
  }

  AdsSystem* ads = nullptr;
  PlayingPanel* panel = nullptr;
};

TEST_F(AdvertFlowTest, ARewardedVideoWatchedToItsEndSkipsTheLevelAndOneClosedEarlyDoesNot) {
  for (bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    TearDown();
    SetUp();
    Play();
    ASSERT_TRUE(Shown(kSkip));
    auto interstitial = ZoDisplayAds::interstitialAd;
    Click(kSkip);
    ASSERT_EQ(ads->coveringKind(), "rewardedVideo");
    const double gameTime = rt().time();
    // Nothing under the video takes a press: not the colour button, not the drawing.
    Click(S + "TopBar/ColorButton");
    const size_t objects = LiveObjects();
    engine::Input::script()->PressAt({0, 0});
    Seconds(0.2f);
    EXPECT_EQ(LiveObjects(), objects);  // no stroke begun
    engine::Input::script()->Release();
    Step();
    EXPECT_FALSE(Shown(S + "ColorWindow"));
    EXPECT_EQ(rt().time(), gameTime);  // the countdown stands still

    if (watched) {
      Seconds(5.2f);
    } else {
      Seconds(1);
      ASSERT_TRUE(CloseAdvert());
    }
    EXPECT_FALSE(ads->covering());
    EXPECT_EQ(panel->finished(), watched);
    EXPECT_EQ(Shown(kDone), watched);
    EXPECT_EQ(Stored("CompletedCOUNTDOWN1"), watched ? 1 : -1);
    EXPECT_EQ(Stored("UnLockCOUNTDOWN2"), watched ? 1 : -1);
    // No interstitial after a finish the video granted: the loaded one is still unshown.
    EXPECT_EQ(ZoDisplayAds::interstitialAd, interstitial);
    EXPECT_FALSE(interstitial->destroyed());
    if (watched) {
      Click(kDone + "/Panel/NextButton");  // the window's buttons work at once
      EXPECT_EQ(rt().activeSceneName(), "MenuScene");
    } else {
      EXPECT_GT(rt().time(), gameTime);  // the countdown goes on
      EXPECT_FALSE(Shown(kSkip));        // until the next video has loaded
      Seconds(2.1f);
      EXPECT_TRUE(Shown(kSkip));
    }
  }
}

TEST_F(AdvertFlowTest, GameOverShowsTheLoadedInterstitialAndItsCloseRequestsANewOne) {
  Play();
  // Out of time while the ball is still on its ledge.
  rt().FindObjectOfType<game::TimeWindow>()->countDownTime = 2;
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->gameOver(); }, 5 * 60));
  Step();
  EXPECT_TRUE(Shown(kOver));
  ASSERT_EQ(ads->coveringKind(), "interstitial");
  auto shown = ZoDisplayAds::interstitialAd;
  d->MaybeSave("advert-interstitial");

  // Under the advert the window's buttons take no press.
  Click(kOver + "/Panel/RestartButton");
  EXPECT_EQ(rt().FindObjectOfType<PlayingPanel>(), panel);
  EXPECT_FALSE(ads->closeButtonShown());  // not before its delay
  Seconds(2);
  ASSERT_TRUE(CloseAdvert());
  EXPECT_FALSE(ads->covering());
  EXPECT_TRUE(shown->destroyed());
  ASSERT_TRUE(ZoDisplayAds::interstitialAd && ZoDisplayAds::interstitialAd != shown);
  EXPECT_FALSE(ZoDisplayAds::interstitialAd->IsLoaded());  // requested, on its way

  Click(kOver + "/Panel/RestartButton");  // works again once the advert has gone
  EXPECT_NE(rt().FindObjectOfType<PlayingPanel>(), panel);
}

TEST_F(AdvertFlowTest, TheSkipButtonHidesWhileNoRewardedVideoCanShow) {
  Play();
  ASSERT_TRUE(Shown(kSkip));
  ads->settings().showVideos = false;  // videos off
  Step();
  EXPECT_FALSE(Shown(kSkip));
  ads->settings().showVideos = true;
  Step();
  ASSERT_TRUE(Shown(kSkip));
  ads->settings().rewardedVideo.failOnShow = true;  // a video that fails to show
  Click(kSkip);
  Step();
  EXPECT_FALSE(ads->covering());
  EXPECT_FALSE(panel->finished());
  EXPECT_FALSE(Shown(kSkip));
  Seconds(3);
  EXPECT_FALSE(Shown(kSkip));  // not for this screen again
}

TEST_F(AdvertFlowTest, TheScreensMoveClearOfTheBannersThatShow) {
  std::filesystem::copy_file(testing_support::SourceAssets() / "scenes/MenuScene.json",
                             assets.path() / "scenes/MenuScene.json",
                             std::filesystem::copy_options::overwrite_existing);
  std::filesystem::copy_file(testing_support::SourceAssets() / "scenes/ModeScene.json",
                             assets.path() / "scenes/ModeScene.json",
                             std::filesystem::copy_options::overwrite_existing);
  Play();
  Seconds(1);  // the count-in is over: the counter shows
  auto top = [](const engine::Rect& r) { return r.y + r.height; };
  const std::vector<std::string> hud{S + "TopBar", S + "Timer/Counter"};
  std::vector<engine::Rect> before;
  for (const std::string& path : hud) before.push_back(Bounds(path));
  const float scale = Find(S + "TopBar")->GetComponentInParent<engine::Canvas>()->scaleFactor();

  ZoMonetization::Show({AdType::BANNER_TOP});
  Step();
  d->MaybeSave("banner-top-bar-moved");
  const float band = ZoMonetization::BannerHeight(AdType::BANNER_TOP) / scale;
  ASSERT_GT(band, 100);
  for (size_t i = 0; i < hud.size(); ++i) {
    SCOPED_TRACE(hud[i]);
    const engine::Rect r = Bounds(hud[i]);
    EXPECT_LE(top(r), 1920 - band + 0.5f);
    EXPECT_NEAR(r.y, before[i].y - band, 0.5f);  // moved down by the band, no more
  }
  ZoMonetization::Hide({AdType::BANNER_TOP});
  Step();
  EXPECT_NEAR(Bounds(S + "TopBar").y, before[0].y, 0.01f);

  // The level select with both banners: everything between them, the grid clear of the
  // page arrows; the mode screen's back button below the top one.
  ZoMonetization::Show({AdType::BANNER_TOP, AdType::BANNER_BOTTOM});
  Open("MenuScene");
  Step();
  d->MaybeSave("banner-menu");
  const float low = ZoMonetization::BannerHeight(AdType::BANNER_BOTTOM) / scale;
  ASSERT_GT(low, 100);
  engine::SceneObject* canvas = Find("Canvas");
  for (engine::Transform* child : canvas->transform()->children()) {
    if (!child->sceneObject()->activeSelf()) continue;
    SCOPED_TRACE(child->sceneObject()->name);
    const engine::Rect r = Bounds("Canvas/" + child->sceneObject()->name);
    EXPECT_GE(r.y, low - 0.5f);
    EXPECT_LE(top(r), 1920 - band + 0.5f);
  }
  const engine::Rect grid = Bounds("Canvas/Levels"), arrow = Bounds("Canvas/NextPage");
  EXPECT_GT(grid.y, top(arrow));
  EXPECT_GT(Bounds("Canvas/BackButton").width, 100);  // still a button to press
  Click("Canvas/BackButton");
  ASSERT_EQ(rt().activeSceneName(), "ModeScene");
  Step();
  EXPECT_LE(top(Bounds("Canvas/BackButton")), 1920 - band + 0.5f);
}

TEST_F(AdvertFlowTest, WithoutAWindowAFullScreenAdvertClosesByItself) {
  Play(/*closesByItself=*/true);
  ZoMonetization::Show({AdType::INTERSTITIAL});
  ASSERT_TRUE(ads->covering());
  Seconds(ads->settings().interstitial.length + 0.1f);
  EXPECT_FALSE(ads->covering());
  EXPECT_EQ(rt().timeScale(), 1);
}

TEST_F(AdvertFlowTest, AdvertsAreDrawnOverTheLevel) {
  using testing_support::CountPixels;
  using testing_support::Hex;
  using testing_support::Near;
  Play();
  ZoMonetization::Show({AdType::BANNER_BOTTOM});
  Step();
  d->MaybeSave("advert-banner");
  engine::Picture banner = d->Capture();
  const int w = banner.width, h = banner.height;
  // The smart banner spans the bottom edge, 50 points (150 of 1920 units) high.
  EXPECT_GT(
      CountPixels(banner, 0, h - 70, w, h, [](engine::Color c) { return Near(c, Hex("#FFF4CC")); }),
      w * 40);
  ZoMonetization::Hide({AdType::BANNER_BOTTOM});

  Click(kSkip);
  Seconds(2);
  d->MaybeSave("advert-rewarded-video");
  engine::Picture video = d->Capture();
  // The video's dark veil covers the top bar and the level.
  EXPECT_GT(CountPixels(video, 0, 0, w, h, [](engine::Color c) { return Near(c, Hex("#101114")); }),
            w * h / 3);
  EXPECT_GT(CountPixels(video, 0, 0, w, h, [](engine::Color c) { return Near(c, Hex("#4C6EF5")); }),
            w * h / 10);
}

}  // namespace
