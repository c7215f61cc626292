// The video-ad driver on the simulated video-ad package, and the initiators that bring
// the advert drivers up from the first scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/support/ads.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using engine::ads::AdsSystem;
using framework::ZoAudio;
using framework::ZoDisplayAds;
using framework::ZoMonetization;
using framework::ZoVideoAds;

namespace {

// The facade, the drivers and the initiators keep static state, so a test needs a clean start and
// a harness of its own. The usual order is Start, then Open, then Seconds to let the videos load.
class VideoAdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ResetAdState();
    // Replaces the scene of that name in the scratch folder with one holding just the two
    // initiators; the shipped scene has a test of its own below.
    assets.Write("scenes/SplashScene.json", R"({"objects": [
        {"prefab": "DisplayAdsInitiator"}, {"prefab": "VideoAdsInitiator"}]})");
    assets.Write("scenes/DisplayOnly.json", R"({"objects": [{"prefab": "DisplayAdsInitiator"}]})");
    assets.Write("scenes/Other.json", R"({"objects": [{"name": "Thing"}]})");
  }
  void TearDown() override {
    // The harness goes before the static state is cleared. ads is not reset, so it must not be
    // used again until Start, or a test that builds its own harness, sets it anew.
    d.reset();
    testing_support::ResetAdState();
  }
  void Start() {
    d = std::make_unique<testing_support::DrawnHarness>(assets.path());
    ads = &AdsSystem::Install(d->runtime());
    ads->SetClosesByItself(false);
    // The tests' waits are built on these times: 0.3 seconds is past the load delay of 0.2, and
    // 1.1 or more is past the length of 1.
    ads->settings().rewardedVideo.loadDelay = 0.2f;
    ads->settings().rewardedVideo.length = 1;
    ads->settings().video.loadDelay = 0.2f;
    ads->settings().video.length = 1;
    Log::Clear();
  }
  void Open(const std::string& scene) {
    // LoadScene returns an error text, empty on success. An ASSERT in a helper leaves the helper
    // only, so the test goes on after a failed load.
    ASSERT_EQ(d->harness.LoadScene(scene), "");
    d->Frame();
  }
  void Seconds(float s) {
    // Sixty frames make a second. Adding 0.5 rounds instead of cutting, so 0.3 seconds gives 18
    // frames even if the product falls a hair below 18.
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) d->Frame();
  }
  int Count(const std::string& text) {
    int n = 0;
    for (const auto& line : Log::Texts(LogLevel::INFO)) n += line == text;
    return n;
  }
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    // An empty slot becomes an empty name, so a sound that failed to load shows as a mismatch in
    // the list instead of a crash.
    for (const auto& clip : ZoAudio::instance()->audioList) names.push_back(clip ? clip->name : "");
    return names;
  }

  testing_support::ScratchAssets assets;
  std::unique_ptr<testing_support::DrawnHarness> d;
  AdsSystem* ads = nullptr;
};

const std::string kFacadeLine = "<color=#0000FF>ZoMonetization initialized!</color>";
const std::string kVideoLine = "<color=#0000ffff>ZoVideoAds Initialized.</color>";
const std::string kDisplayLine = "<color=#0000ffff>LocalDisplayAds Initialized</color>";

TEST_F(VideoAdsTest, BothInitiatorsInTheFirstSceneBringBothDriversUpOnce) {
  Start();
  // Loaded without Open, whose extra frame would hide the state between loading the scene and its
  // first frame.
  ASSERT_EQ(d->harness.LoadScene("SplashScene"), "");
  EXPECT_FALSE(ZoMonetization::initialized);  // registered, not yet fired
  EXPECT_EQ(ZoMonetization::onAdInitialize.size(), 2u);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"failed", "success"}));
  d->Frame();
  EXPECT_TRUE(ZoMonetization::initialized);
  EXPECT_EQ(Count(kFacadeLine), 1);
  EXPECT_EQ(Count(kDisplayLine), 1);
  EXPECT_EQ(Count(kVideoLine), 1);
  EXPECT_TRUE(ZoDisplayAds::interstitialAd != nullptr);
  EXPECT_EQ(ZoMonetization::onShowingDisplayAds.size(), 1u);
  EXPECT_EQ(ZoMonetization::onShowingRewardVideo.size(), 1u);
  EXPECT_EQ(ZoMonetization::onShowingVideoAds.size(), 1u);
  // One frame has passed of a load delay of 0.2 seconds.
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());  // installed, not ready yet
  Seconds(0.3f);
  EXPECT_TRUE(ZoMonetization::isRewardVideoAvaiable());
  EXPECT_TRUE(ZoMonetization::isVideoAvaiable());

  // The same scene again: duplicates go, the drivers stay as they were, the sounds are
  // appended once more and playing still finds the first pair.
  auto display = framework::ZoDisplayAdsInitiator::instance;
  Open("SplashScene");
  Seconds(0.1f);
  EXPECT_EQ(framework::ZoDisplayAdsInitiator::instance, display);
  EXPECT_FALSE(display->IsDestroyed());
  // Counts the living objects that carry either initiator. Loading the scene again brought a
  // second pair, so 2 shows that the newcomers were removed; the identity check above shows that
  // the earlier display initiator is the one that stayed.
  int initiators = 0;
  for (engine::SceneObject* o : d->runtime().AllObjects(true))
    if (!o->IsDestroyed() && (o->GetComponent<framework::ZoDisplayAdsInitiator>() ||
                              o->GetComponent<framework::ZoVideoAdsInitiator>()))
      ++initiators;
  EXPECT_EQ(initiators, 2);
  EXPECT_EQ(Count(kFacadeLine), 1);
  EXPECT_EQ(ZoMonetization::onAdInitialize.size(), 2u);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"failed", "success", "failed", "success"}));
  // One play, not one per entry of that name, and of the first "success" in the list.
  auto& audio = engine::AudioSystem::Of(d->runtime());
  // Emptied first, so that Played lists the next call alone.
  audio.headless()->Clear();
  ZoAudio::instance()->Play("success");
  EXPECT_EQ(audio.headless()->Played(), std::vector<std::string>{"success"});
  ASSERT_EQ(audio.sounds().size(), 1u);
  // In failed, success, failed, success the first match has index 1; index 3 would mean that the
  // search ran from the end.
  EXPECT_EQ(audio.sounds()[0]->clip, ZoAudio::instance()->audioList[1]);
}

TEST_F(VideoAdsTest, TheShippedFirstSceneHoldsBothInitiators) {
  // Builds its own harness on the shipped assets and never calls Start. d stays empty, and
  // resetting an empty pointer in TearDown does nothing.
  testing_support::Harness h;
  ASSERT_EQ(h.LoadScene("SplashScene"), "");
  h.Step();
  EXPECT_TRUE(ZoMonetization::initialized);
  ASSERT_TRUE(framework::ZoDisplayAdsInitiator::instance);
  ASSERT_TRUE(framework::ZoVideoAdsInitiator::instance);
  EXPECT_FALSE(framework::ZoVideoAdsInitiator::instance->IsDestroyed());
  EXPECT_EQ(ZoMonetization::onShowingDisplayAds.size(), 1u);
  EXPECT_EQ(ZoMonetization::onShowingRewardVideo.size(), 1u);
}

TEST_F(VideoAdsTest, WithOnlyTheDisplayInitiatorNoVideoIsEverAvailable) {
  Start();
  Open("DisplayOnly");
  Seconds(0.5f);
  EXPECT_TRUE(ZoMonetization::initialized);
  EXPECT_TRUE(engine::ads::VideoAdPackage::IsReady("rewardedVideo"));  // the package has one
  EXPECT_FALSE(ZoMonetization::isVideoAvaiable());
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
  int calls = 0;
  ZoMonetization::ShowRewardVideo([&] { ++calls; }, [&] { ++calls; }, [&] { ++calls; });
  // Longer than a whole video, so one started by mistake would have had time to run its callbacks.
  Seconds(1.5f);
  EXPECT_FALSE(ads->covering());
  EXPECT_EQ(calls, 0);
}

TEST_F(VideoAdsTest, ARewardedVideoReportsItsOutcomeByPosition) {
  enum Ending { WATCHED, CLOSED_EARLY, NOT_READY, FAILS, NOT_SHOWN };
  struct Case {
    const char* name;
    Ending ending;
    // The callbacks append to one string, so a second call would show too: "completedcompleted"
    // matches no case. Empty means that none may run.
    std::string expected;  // which facade callback ran
  };
  const Case cases[] = {
      {"watched to its end", WATCHED, "completed"},
      {"closed early", CLOSED_EARLY, "cancelled"},
      {"not ready", NOT_READY, "skipped"},
      {"failing to show", FAILS, "skipped"},
      {"videos not shown (showVideos false)", NOT_SHOWN, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a full reset. TearDown comes first because the fixture has already
    // run SetUp for the first case, and the later ones follow a used harness.
    TearDown();
    SetUp();
    Start();
    Open("SplashScene");
    // Without the wait only Open's single frame has passed, so the video is still loading when it
    // is asked for.
    if (c.ending != NOT_READY) Seconds(0.3f);
    // Both switches are set after loading, so they act on the request itself. A failing show still
    // answers with skipped, while videos switched off answer with nothing.
    ads->settings().rewardedVideo.failOnShow = c.ending == FAILS;
    ads->settings().showVideos = c.ending != NOT_SHOWN;
    std::string ran;
    ZoMonetization::ShowRewardVideo([&] { ran += "completed"; }, [&] { ran += "skipped"; },
                                    [&] { ran += "cancelled"; });
    const bool shows = c.ending == WATCHED || c.ending == CLOSED_EARLY;
    EXPECT_EQ(ads->covering(), shows);
    if (shows) {
      EXPECT_EQ(ads->coveringKind(), "rewardedVideo");
      EXPECT_EQ(d->runtime().timeScale(), 0);  // the game stands still under it
      EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
    }
    if (c.ending == CLOSED_EARLY) {
      // Taps the close button 0.3 seconds into a video of one second, well before its end.
      Seconds(0.3f);
      ASSERT_TRUE(testing_support::TapAt(ads->CloseButtonScreenPoint()));
    }
    // A video watched to its end finishes within this wait although timeScale is 0, so its length
    // is not measured in scaled game time.
    Seconds(1.2f);
    EXPECT_FALSE(ads->covering());
    EXPECT_EQ(d->runtime().timeScale(), 1);
    EXPECT_EQ(ran, c.expected);
  }
}

TEST_F(VideoAdsTest, ADriverThatShowsNoVideosHasNoneAvailable) {
  Start();
  Open("SplashScene");
  Seconds(0.3f);
  ASSERT_TRUE(ZoMonetization::isRewardVideoAvaiable());
  // No frame runs between the switch and the reads: the answer follows the setting at once,
  // although the video is still loaded.
  ads->settings().showVideos = false;
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
  EXPECT_FALSE(ZoMonetization::isVideoAvaiable());
}

TEST_F(VideoAdsTest, NoPressReachesTheGameWhileAVideoCovers) {
  // A window wider than the view: letterbox bars at both sides.
  d = std::make_unique<testing_support::DrawnHarness>(assets.path(), 900, 960);
  ads = &AdsSystem::Install(d->runtime());
  // This test skips Start, so it sets the one time it needs: with no load delay the video is ready
  // after the short wait below.
  ads->settings().video.loadDelay = 0;
  Open("SplashScene");
  Seconds(0.1f);
  // The uncovered pass is the control: it shows that both points do reach the game, so the silence
  // of the second pass is due to the video.
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered);
    if (covered) ZoMonetization::ShowVideo();
    ASSERT_EQ(ads->covering(), covered);
    // In a window 900 wide, x = 10 lies in the left bar and x = 450 in the middle of the view.
    for (engine::Vector2 at : {engine::Vector2{10, 480}, engine::Vector2{450, 480}}) {
      SCOPED_TRACE(at.x);
      engine::Input::script()->PressAtScreen(at);
      d->Frame();
      EXPECT_EQ(engine::Input::GetMouseButtonDown(0), !covered);
      // Released for a frame, so that the next press counts as a new one.
      engine::Input::script()->Release();
      d->Frame();
    }
  }
}

TEST_F(VideoAdsTest, ThePlainVideoShowsWithoutCallbacks) {
  Start();
  Open("SplashScene");
  Seconds(0.3f);
  ZoMonetization::ShowVideo();
  EXPECT_EQ(ads->coveringKind(), "video");
  EXPECT_FALSE(ZoMonetization::isVideoAvaiable());  // the next one loads from the show on
  Seconds(1.1f);
  EXPECT_FALSE(ads->covering());
  // By now the one-second video has ended, and the next has had more than its 0.2 seconds to load.
  EXPECT_TRUE(ZoMonetization::isVideoAvaiable());
}

TEST_F(VideoAdsTest, AFailingInitializationIsLoggedAndLeavesNoRewardedVideo) {
  Start();
  // Set before the scene opens, because the driver initializes in the scene's first frame. The
  // text returns at the end of the logged line.
  ZoVideoAds::failInitializationForTests = "no service";
  Open("SplashScene");
  Seconds(0.3f);
  EXPECT_EQ(Count("The video-ad service is not ready. Turn it on and try again.\n no service"), 1);
  EXPECT_TRUE(ZoMonetization::isVideoAvaiable());  // the steps before the failure stay done
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
}

}  // namespace
