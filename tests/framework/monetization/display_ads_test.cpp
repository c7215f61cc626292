// The display-ad driver on the simulated display-ad package: the requests at start-up,
// loaded banners hidden, shows and hides with their log lines, an interstitial closed
// and requested again, failed loads, and the banner sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/support/ads.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using engine::ads::AdsSystem;
using framework::AdType;
using framework::ZoAdSize;
using framework::ZoDisplayAds;
using framework::ZoMonetization;

namespace {

// Each test calls Start, then Initialize, then Seconds to let loads finish; it acts through
// ZoMonetization or ZoDisplayAds and reads the outcome from ZoDisplayAds' static adverts, the
// simulated package behind ads, and the log. Tests that loop over cases call TearDown and SetUp by
// hand, because gtest runs them only once per test.
class DisplayAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::ResetAdState(); }
  // The harness goes before the ad state is reset. ads keeps its old value here, so use it again
  // only after the next Start has assigned it.
  void TearDown() override {
    d.reset();
    testing_support::ResetAdState();
  }

  // A runtime with the advert packages; the driver logs when dummy is set.
  void Start(bool dummy = true, const std::string& displayAsset = "", int width = 540,
             int height = 960) {
    // The asset files are written before the harness is built on their folder, so the driver finds
    // them when Initialize brings it up.
    assets.Write(
        "resources/ZoMonetization.json",
        std::string(R"({"type": "ZoMonetization", "showDebug": false, "showDummyClient": )") +
            (dummy ? "true" : "false") + "}");
    // An empty string writes nothing. TearDown leaves the scratch folder alone, so an asset
    // written by an earlier Start in the same test would still be there.
    if (!displayAsset.empty()) assets.Write("resources/ZoDisplayAds.json", displayAsset);
    d = std::make_unique<testing_support::DrawnHarness>(assets.path(), width, height);
    ads = &AdsSystem::Install(d->runtime());
    ads->SetClosesByItself(false);
    // The waits in the tests depend on these delays: at 60 frames a second a banner needs about 6
    // frames, an interstitial 12 and its close button 30. Raising one means checking each Seconds
    // call that waits for it.
    ads->settings().banner.loadDelay = 0.1f;
    ads->settings().interstitial.loadDelay = 0.2f;
    ads->settings().interstitial.closeButtonDelay = 0.5f;
    // Drops whatever the set-up logged, so tests can compare the whole log and not just search it.
    Log::Clear();
  }
  // The driver up, as the facade's Init brings it.
  void Initialize() {
    ZoDisplayAds::Init();
    ZoMonetization::Init();
  }
  // Runs whole frames, 60 to the second. The added half rounds to the nearest frame where the cast
  // alone would cut off: 0.1 s gives 6.5, so 6 frames.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) d->Frame();
  }
  // Counts lines equal to the whole text, colour tags included, since the last Log::Clear; a line
  // that merely contains the text doesn't count.
  int Count(const std::string& text, LogLevel level = LogLevel::INFO) {
    int n = 0;
    for (const auto& line : Log::Texts(level)) n += line == text;
    return n;
  }

  testing_support::ScratchAssets assets;
  std::unique_ptr<testing_support::DrawnHarness> d;
  // Not owned; null until Start installs the package in the new runtime.
  AdsSystem* ads = nullptr;
};

const std::string kInitLine = "<color=#0000ffff>LocalDisplayAds Initialized</color>";

TEST_F(DisplayAdsTest, StartUpRequestsThreeAdvertsAndHidesTheBannersThatLoad) {
  struct Case {
    const char* name;
    bool showTop, showBottom;
  };
  for (const Case& c : {Case{"default asset", false, false}, Case{"top shown on load", true, false},
                        Case{"both shown on load", true, true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start(true, std::string(R"({"type": "ZoDisplayAds", "bannerTop": "top-id", )") +
                    R"("bannerBottom": "bottom-id", "interstitial": "full-id", )" +
                    R"("showBannerTopOnLoaded": )" + (c.showTop ? "true" : "false") +
                    R"(, "showBannerBottomOnLoaded": )" + (c.showBottom ? "true" : "false") + "}");
    Initialize();
    // Compares the complete list, so it also fixes the order: both banners, the interstitial, then
    // the initialization line, with no load reported yet.
    EXPECT_EQ(Log::Texts(LogLevel::INFO),
              (std::vector<std::string>{"Request BANNER", "Request BANNER", "Request INTERSTITIAL!",
                                        kInitLine}));
    // Has to be an ASSERT, since the lines below dereference all three.
    ASSERT_TRUE(ZoDisplayAds::bannerTopAd && ZoDisplayAds::bannerBottomAd &&
                ZoDisplayAds::interstitialAd);
    EXPECT_EQ(ZoDisplayAds::bannerTopAd->adUnitId(), "top-id");
    EXPECT_EQ(ZoDisplayAds::bannerBottomAd->adUnitId(), "bottom-id");
    EXPECT_EQ(ZoDisplayAds::interstitialAd->adUnitId(), "full-id");
    EXPECT_EQ(ZoDisplayAds::bannerTopAd->position(), engine::ads::AdPosition::TOP);
    EXPECT_EQ(ZoDisplayAds::bannerBottomAd->position(), engine::ads::AdPosition::BOTTOM);
    EXPECT_FALSE(ZoDisplayAds::bannerTopAd->IsLoaded());

    Seconds(0.5f);
    EXPECT_TRUE(ZoDisplayAds::bannerTopAd->IsLoaded());
    EXPECT_TRUE(ZoDisplayAds::bannerBottomAd->IsLoaded());
    EXPECT_EQ(ZoDisplayAds::bannerTopAd->visible(), c.showTop);
    EXPECT_EQ(ZoDisplayAds::bannerBottomAd->visible(), c.showBottom);
    // A banner has a screen point only while it is visible, so the hidden one gives an empty
    // optional.
    EXPECT_EQ(ads->BannerScreenPoint(engine::ads::AdPosition::TOP).has_value(), c.showTop);
    EXPECT_EQ(Count("BANNER_TOP was loaded"), 1);
    EXPECT_EQ(Count("BANNER_BOTTOM was loaded"), 1);
    // Count compares exactly, so this text must equal the driver's line letter for letter.
    EXPECT_EQ(Count("INTERTSTITIAL was loaded"), 1);
    EXPECT_FALSE(ads->covering());  // loaded, not shown
  }
}

TEST_F(DisplayAdsTest, ShowAndHideOfBannersAskTheViewAndLogInRed) {
  Start();
  Initialize();
  // Before the top banner has loaded it is still asked to show itself.
  ZoMonetization::Show({AdType::BANNER_TOP});
  EXPECT_TRUE(ZoDisplayAds::bannerTopAd->wanted());
  EXPECT_EQ(Count("<color=#FF0000>SHOW BANNER_TOP</color>"), 1);
  Seconds(0.5f);
  EXPECT_FALSE(ZoDisplayAds::bannerTopAd->visible());  // the default asset hides it on load

  // Repeated entries are not merged: each one is carried out and logged, hence the count of 2.
  ZoMonetization::Show({AdType::BANNER_BOTTOM, AdType::BANNER_BOTTOM});
  EXPECT_TRUE(ZoDisplayAds::bannerBottomAd->visible());
  EXPECT_EQ(Count("<color=#FF0000>SHOW BANNER_BOTTOM</color>"), 2);
  ZoMonetization::Hide({AdType::BANNER_BOTTOM});
  EXPECT_FALSE(ZoDisplayAds::bannerBottomAd->visible());
  EXPECT_EQ(Count("<color=#FF0000>HIDE BANNER_BOTTOM</color>"), 1);
  // No entries, or a value outside the enumeration: no line, and no advert changes.
  ZoMonetization::Show({AdType::BANNER_TOP});  // one banner up, so a hide would show
  auto state = [&] {
    return std::vector<bool>{ZoDisplayAds::bannerTopAd->wanted(),
                             ZoDisplayAds::bannerTopAd->visible(),
                             ZoDisplayAds::bannerBottomAd->wanted(),
                             ZoDisplayAds::bannerBottomAd->visible(), ads->covering()};
  };
  const std::vector<bool> before = state();
  // Index 1 is the top banner's visible flag. Were it false, the comparison below could not notice
  // a wrong hide.
  ASSERT_TRUE(before[1]);
  size_t lines = Log::Lines().size();
  ZoMonetization::Show({});
  ZoMonetization::Show({static_cast<AdType>(7)});
  EXPECT_EQ(Log::Lines().size(), lines);
  EXPECT_EQ(state(), before);

  // A field without a banner only warns.
  ZoDisplayAds::bannerTopAd.reset();
  Log::Clear();
  // Goes straight to the driver with an empty field, which must warn and not dereference it.
  ZoDisplayAds::ShowBanner(ZoDisplayAds::bannerTopAd);
  ZoDisplayAds::HideBanner(ZoDisplayAds::bannerTopAd);
  EXPECT_EQ(Log::Texts(LogLevel::WARNING),
            (std::vector<std::string>{"BANNER wasn't loaded!\n Show failed.",
                                      "BANNER wasn't loaded!\n Hide failed."}));
}

TEST_F(DisplayAdsTest, AClosedInterstitialIsRequestedAgainAndNotShownBeforeItLoads) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "closed with the back key" : "closed with its button");
    TearDown();
    SetUp();
    Start();
    Initialize();
    Seconds(0.5f);
    // A copy of the pointer, so the old advert can still be examined after the driver has put a
    // new one in the field.
    auto first = ZoDisplayAds::interstitialAd;
    ZoMonetization::Show({AdType::INTERSTITIAL});
    EXPECT_EQ(Count("<color=#FF0000>SHOW INTERSTITIAL</color>"), 1);
    ASSERT_TRUE(ads->covering());
    EXPECT_EQ(ads->coveringKind(), "interstitial");
    EXPECT_FALSE(ads->closeButtonShown());  // not before its delay
    // Pressed before the close button is due. The key must be swallowed, and must not be
    // remembered and close the advert later.
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    d->Frame();
    EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::ESCAPE));  // the game never sees it
    // 36 frames, past the 30 of the close button's delay, so from here either way of closing
    // works.
    Seconds(0.6f);
    EXPECT_TRUE(ads->covering());
    if (backKey)
      engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    else
      ASSERT_TRUE(testing_support::TapAt(ads->CloseButtonScreenPoint()));
    // Six frames are enough for the close and the new request, but fewer than the 12 the
    // replacement needs to load. The Show below therefore meets an advert that isn't ready; a
    // longer wait would break that check.
    Seconds(0.1f);
    EXPECT_FALSE(ads->covering());
    EXPECT_TRUE(first->destroyed());
    EXPECT_EQ(first->OnAdClosed.size(), 0u);  // unwired
    auto second = ZoDisplayAds::interstitialAd;
    ASSERT_TRUE(second && second != first);
    EXPECT_EQ(Count("Request INTERSTITIAL!"), 2);

    Log::Clear();
    ZoMonetization::Show({AdType::INTERSTITIAL});
    EXPECT_EQ(Log::Texts(LogLevel::INFO),
              std::vector<std::string>{"INTERSTITIAL wasn't loaded." + second->ToString()});
    // The texts must differ, or the log line above could not tell which advert it names.
    EXPECT_NE(second->ToString(), first->ToString());
    EXPECT_FALSE(ads->covering());
  }
}

TEST_F(DisplayAdsTest, AnInterstitialSetToShowOnLoadShowsOnceThenOnlyWhenAskedFor) {
  Start(true, R"({"type": "ZoDisplayAds", "interstitial": "i", "showInstertitialOnLoaded": true})");
  Initialize();
  Seconds(0.3f);
  ASSERT_TRUE(ads->covering());  // the first one, as it loaded
  // The advert appeared after about 12 frames; by now 48 have run, so its close button has passed
  // its 30-frame delay and can be tapped.
  Seconds(0.5f);
  ASSERT_TRUE(testing_support::TapAt(ads->CloseButtonScreenPoint()));
  Seconds(1);  // its replacement has loaded: it waits to be asked for
  ASSERT_TRUE(ZoDisplayAds::interstitialAd->IsLoaded());
  EXPECT_FALSE(ads->covering());
  ZoMonetization::Show({AdType::INTERSTITIAL});
  EXPECT_TRUE(ads->covering());
}

TEST_F(DisplayAdsTest, AnInterstitialCoversTheWholeWindowWhateverItsShape) {
  using testing_support::Hex;
  using testing_support::Near;
  struct Case {
    const char* name;
    int width, height;
  };
  for (const Case& c : {Case{"wider than the view", 1200, 960}, Case{"taller", 540, 1200}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start(false, "", c.width, c.height);
    Initialize();
    Seconds(0.3f);
    ZoMonetization::Show({AdType::INTERSTITIAL});
    // The advert must be drawn once before the picture is taken.
    d->Frame();
    d->MaybeSave(std::string("interstitial-") + (c.width > c.height ? "wide" : "tall"));
    engine::Picture picture = d->Capture();
    // The corners of the window lie outside the design view on either shape.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{c.width - 3, c.height - 3}}) {
      // Both points lie two pixels in from a corner pixel: for 1200 by 960 they are (2, 2) and
      // (1197, 957).
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_TRUE(Near(picture.At(x, y), Hex("#22252B"), 0.1f));
    }
  }
}

TEST_F(DisplayAdsTest, LogLinesOnlyWithTheDummyClientButTheInitializationLineAlways) {
  for (bool dummy : {true, false}) {
    SCOPED_TRACE(dummy);
    TearDown();
    SetUp();
    Start(dummy);
    Initialize();
    // An interstitial can't be hidden; the request only produces a warning, and that only with the
    // dummy client.
    ZoMonetization::Hide({AdType::INTERSTITIAL});
    EXPECT_EQ(
        Log::Texts(LogLevel::WARNING),
        dummy ? std::vector<std::string>{"Can't hide INTERSTITIAL"} : std::vector<std::string>{});
    EXPECT_EQ(Count(kInitLine), 1);
    // Five lines are the three requests, the initialization line and the warning. No frame has
    // run, so no load line adds to them.
    EXPECT_EQ(Log::Lines().size(), dummy ? 5u : 1u);
  }
}

TEST_F(DisplayAdsTest, NoFillLeavesTheAdvertsInPlaceAndUnloaded) {
  struct Case {
    const char* name;
    bool enabled, fill;
  };
  for (const Case& c : {Case{"adverts off", false, true}, Case{"no fill", true, false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Start();
    // Set between Start, which creates the package, and Initialize, which sends the requests these
    // settings must affect.
    ads->SetEnabled(c.enabled);
    ads->settings().interstitial.fill = c.fill;
    Initialize();
    auto requested = ZoDisplayAds::interstitialAd;
    Seconds(1);
    ZoMonetization::Show({AdType::INTERSTITIAL});
    // Asked twice to show that a failed show neither replaces the advert nor silences the next
    // message.
    ZoMonetization::Show({AdType::INTERSTITIAL});
    EXPECT_EQ(Count("INTERSTITIAL wasn't loaded." + requested->ToString()), 2);
    EXPECT_EQ(ZoDisplayAds::interstitialAd, requested);  // not requested again
    EXPECT_FALSE(ads->covering());
  }
}

TEST_F(DisplayAdsTest, APressedBannerReportsClosedAndIsRequestedAgain) {
  Start(true, R"({"type": "ZoDisplayAds", "bannerTop": "t", "bannerBottom": "b",
                  "showBannerBottomOnLoaded": true})");
  Initialize();
  Seconds(0.5f);
  auto first = ZoDisplayAds::bannerBottomAd;
  ASSERT_TRUE(testing_support::TapAt(ads->BannerScreenPoint(engine::ads::AdPosition::BOTTOM)));
  Seconds(0.1f);
  EXPECT_TRUE(first->destroyed());
  ASSERT_NE(ZoDisplayAds::bannerBottomAd, first);
  EXPECT_EQ(ZoDisplayAds::bannerBottomAd->adUnitId(), "b");
  EXPECT_EQ(ZoDisplayAds::bannerBottomAd->position(), engine::ads::AdPosition::BOTTOM);
  // The replacement loads like the first banner and shows itself again because the asset's flag
  // still applies, unlike an interstitial's replacement, which waits to be asked for.
  Seconds(0.5f);
  EXPECT_TRUE(ZoDisplayAds::bannerBottomAd->visible());

  // Create names adverts to replace the same way.
  auto top = ZoDisplayAds::bannerTopAd;
  // Create destroys the advert in each named field and requests a new one in its place, keeping
  // the banner's position.
  ZoDisplayAds::Create({AdType::BANNER_TOP, AdType::INTERSTITIAL});
  EXPECT_TRUE(top->destroyed());
  EXPECT_EQ(ZoDisplayAds::bannerTopAd->position(), engine::ads::AdPosition::TOP);
}

TEST_F(DisplayAdsTest, TheAssetsSizeGivesThePackagesStandardSizeAndSmartBannerOutsideIt) {
  // Initialize isn't needed: the size comes from the asset alone, without any advert.
  Start();
  struct Case {
    int value;
    engine::ads::AdSize size;
  };
  // 0 to 4 are the sizes in order; 5 and -1 lie just outside on either side and fall back to
  // SmartBanner.
  const Case cases[] = {
      {0, engine::ads::AdSize::Banner},          {1, engine::ads::AdSize::SmartBanner},
      {2, engine::ads::AdSize::IABBanner},       {3, engine::ads::AdSize::Leaderboard},
      {4, engine::ads::AdSize::MediumRectangle}, {5, engine::ads::AdSize::SmartBanner},
      {-1, engine::ads::AdSize::SmartBanner}};
  ZoDisplayAds* asset = ZoDisplayAds::instance();
  ASSERT_NE(asset, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // GetAdSize reads the field at each call, so changing the shared asset is enough and nothing
    // has to be started again between cases.
    asset->adSize = static_cast<ZoAdSize>(c.value);
    EXPECT_EQ(ZoDisplayAds::GetAdSize(), c.size);
  }
}

}  // namespace
