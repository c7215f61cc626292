// The monetization facade: the one-shot Init, requests with and without a driver, the
// validation functions and the initialization line.
#include <gtest/gtest.h>

#include <filesystem>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using framework::AdType;
using framework::ZoMonetization;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// At namespace scope because DisplayInit and VideoInit are plain functions and cannot capture a
// local; SetUp empties it, so a test sees only its own entries.
std::vector<std::string> journal;

void DisplayInit() {
  journal.push_back("display");
}
void VideoInit() {
  journal.push_back("video");
}

// The facade's subscribers, flag and validation functions are static and outlive a test. They are
// reset before the test, so that sizes count from nothing, and after it, because many of the
// lambdas added below capture locals of a test body that has ended by then.
class MonetizationFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZoMonetization::ResetClassStateForTests();
    journal.clear();
  }
  void TearDown() override { ZoMonetization::ResetClassStateForTests(); }

  // A harness whose facade asset has the given flag values (none: no asset at all).
  std::unique_ptr<Harness> WithAsset(const char* json) {
    // The asset is put in place or taken away before the harness is built over the folder.
    // Removing a file that does not exist is no error.
    if (json)
      assets.Write("resources/ZoMonetization.json", json);
    else
      std::filesystem::remove(assets.path() / "resources/ZoMonetization.json");
    auto h = std::make_unique<Harness>(assets.path());
    // Cleared after the harness has started, so that tests comparing the whole log see nothing
    // from the start-up.
    Log::Clear();
    return h;
  }

  ScratchAssets assets;
};

const std::string kFacadeInitLine = "<color=#0000FF>ZoMonetization initialized!</color>";

}  // namespace

TEST_F(MonetizationFacadeTest, InitRunsEachRegisteredInitializerOnceInOrder) {
  auto h = WithAsset(R"({"type": "ZoMonetization", "showDebug": false})");
  ZoMonetization::onAdInitialize.Add(&DisplayInit);
  ZoMonetization::onAdInitialize.Add(&VideoInit);
  EXPECT_FALSE(ZoMonetization::initialized);
  ZoMonetization::Init();
  EXPECT_TRUE(ZoMonetization::initialized);
  // The second call must change nothing: had it run the list again, the journal would hold four
  // entries.
  ZoMonetization::Init();
  EXPECT_EQ(journal, (std::vector<std::string>{"display", "video"}));

  // Registered too late: it never runs, and subscribers are not removed either.
  ZoMonetization::onAdInitialize.Add(&DisplayInit);
  ZoMonetization::Init();
  EXPECT_EQ(journal, (std::vector<std::string>{"display", "video"}));
  // The two early subscribers and the late one are all still there. Init is held back by its flag,
  // not by an emptied list.
  EXPECT_EQ(ZoMonetization::onAdInitialize.size(), 3u);
}

TEST_F(MonetizationFacadeTest, InitWithoutInitializersStillSetsTheFlag) {
  auto h = WithAsset(nullptr);
  ZoMonetization::Init();
  EXPECT_TRUE(ZoMonetization::initialized);
  EXPECT_TRUE(Log::Lines().empty());  // no asset: no line, no complaint
}

TEST_F(MonetizationFacadeTest, ShowDebugWritesTheBlueLineOnceBeforeTheInitializersRun) {
  auto h = WithAsset(R"({"type": "ZoMonetization", "showDebug": true, "showDummyClient": false})");
  size_t linesWhenInitializing = 0;
  // Samples the log from inside an initializer. A count of 1 shows the line was already written; 0
  // would mean that it came later, or that the initializer never ran.
  ZoMonetization::onAdInitialize.Add([&] { linesWhenInitializing = Log::Lines().size(); });
  ZoMonetization::Init();
  ZoMonetization::Init();
  EXPECT_EQ(Log::Texts(LogLevel::INFO), (std::vector<std::string>{kFacadeInitLine}));
  EXPECT_EQ(linesWhenInitializing, 1u);
  // The two flags have opposite values here and swapped ones in the next test, so reading one in
  // place of the other would fail.
  EXPECT_TRUE(ZoMonetization::instance()->showDebug);
  EXPECT_FALSE(ZoMonetization::instance()->showDummyClient);
}

TEST_F(MonetizationFacadeTest, WithoutShowDebugInitIsSilent) {
  auto h = WithAsset(R"({"type": "ZoMonetization", "showDebug": false, "showDummyClient": true})");
  ZoMonetization::Init();
  EXPECT_TRUE(Log::Lines().empty());
  EXPECT_TRUE(ZoMonetization::instance()->showDummyClient);
}

TEST_F(MonetizationFacadeTest, TheShippedAssetLoadsByClassName) {
  Harness h;
  EXPECT_EQ(ZoMonetization::resourceName(), "ZoMonetization");
  ZoMonetization* settings = ZoMonetization::instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(Log::Texts(LogLevel::ERROR).empty());
}

TEST_F(MonetizationFacadeTest, RequestsWithoutADriverReachNobody) {
  auto h = WithAsset(nullptr);
  int calls = 0;
  // One counter serves all three callbacks, so a call to any of them shows.
  auto count = [&] { ++calls; };
  ZoMonetization::Show({AdType::INTERSTITIAL});
  ZoMonetization::Hide({AdType::BANNER_TOP});
  ZoMonetization::ShowVideo();
  ZoMonetization::ShowRewardVideo(count, count, count);
  EXPECT_EQ(calls, 0);
  // With no validation function set the answer is a plain false; calling an empty std::function
  // would throw instead.
  EXPECT_FALSE(ZoMonetization::isVideoAvaiable());
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(MonetizationFacadeTest, DisplayRequestsPassTheCallersArrayUnchanged) {
  std::vector<std::string> seen;
  // Holds the address of the array the subscriber was given, to prove that Show passes the
  // caller's own object and no copy. It is compared only after the call with the named array; the
  // later calls pass temporaries, whose address means nothing once they return.
  const std::vector<AdType>* passed = nullptr;
  auto record = [&](const char* verb) {
    // The returned lambda outlives this call of record, so verb is copied into it, while passed
    // and seen are locals of the test and may be held by reference.
    return [&, verb](const std::vector<AdType>& types) {
      passed = &types;
      std::string entry = verb;
      // The space goes before each name, so an empty request leaves the bare verb: Show({}) gives
      // "show".
      for (AdType t : types) entry += " " + engine::EnumName(t);
      seen.push_back(entry);
    };
  };
  ZoMonetization::onShowingDisplayAds.Add(record("show"));
  ZoMonetization::onHidingDisplayAds.Add(record("hide"));

  const std::vector<AdType> twice{AdType::BANNER_TOP, AdType::BANNER_TOP};
  ZoMonetization::Show(twice);
  EXPECT_EQ(passed, &twice);
  ZoMonetization::Show({});
  ZoMonetization::Hide({AdType::INTERSTITIAL, AdType::BANNER_BOTTOM});
  EXPECT_EQ(seen, (std::vector<std::string>{"show BANNER_TOP BANNER_TOP", "show",
                                            "hide INTERSTITIAL BANNER_BOTTOM"}));
}

TEST_F(MonetizationFacadeTest, SubscribersRunInOrderAndTwiceWhenAddedTwice) {
  ZoMonetization::onShowingVideoAds.Add(&DisplayInit);
  ZoMonetization::onShowingVideoAds.Add(&VideoInit);
  ZoMonetization::onShowingVideoAds.Add(&DisplayInit);
  ZoMonetization::ShowVideo();
  EXPECT_EQ(journal, (std::vector<std::string>{"display", "video", "display"}));

  // Removing a plain function undoes its latest subscription only.
  journal.clear();
  // From display, video, display the last entry goes, leaving display, video. Taking out the first
  // match instead would leave video, display.
  EXPECT_TRUE(ZoMonetization::onShowingVideoAds.Remove(&DisplayInit));
  ZoMonetization::ShowVideo();
  EXPECT_EQ(journal, (std::vector<std::string>{"display", "video"}));
}

TEST_F(MonetizationFacadeTest, RewardVideoCallbacksReachTheDriverInOrderAndAreNeverCalled) {
  std::vector<std::string> ran;
  std::vector<bool> present;
  ZoMonetization::onShowingRewardVideo.Add([&](std::function<void()> completed,
                                               std::function<void()> skipped,
                                               std::function<void()> cancelled) {
    // Notes which of the three positions hold a callable, so a callback arriving in the wrong
    // place is seen even though it is not run.
    present = {bool(completed), bool(skipped), bool(cancelled)};
    if (completed) completed();
  });
  // The two arguments left out arrive as empty functions, giving true, false, false.
  ZoMonetization::ShowRewardVideo([&] { ran.push_back("completed"); });
  EXPECT_EQ(present, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(ran, (std::vector<std::string>{"completed"}));  // only the driver calls it

  // The empty first argument keeps its place instead of letting the others move up. The driver
  // here runs nothing but completed, so ran still holds its one entry from before.
  ZoMonetization::ShowRewardVideo(
      nullptr, [&] { ran.push_back("skipped"); }, [&] { ran.push_back("cancelled"); });
  EXPECT_EQ(present, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(ran, (std::vector<std::string>{"completed"}));
}

TEST_F(MonetizationFacadeTest, AvailabilityAsksTheLatestValidationFunction) {
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());
  bool ready = true;
  // Captures ready by reference, so the assignment below changes the answer without installing a
  // new function.
  ZoMonetization::onVideoValidate = [&] { return ready; };
  EXPECT_TRUE(ZoMonetization::isVideoAvaiable());
  EXPECT_FALSE(ZoMonetization::isRewardVideoAvaiable());  // each has its own function
  ready = false;
  EXPECT_FALSE(ZoMonetization::isVideoAvaiable());  // asked on every read

  ZoMonetization::onRewardVideoValidate = [] { return false; };
  // Assignment replaces the earlier function, unlike Add on an event: the true of the second wins
  // over the false of the first.
  ZoMonetization::onRewardVideoValidate = [] { return true; };
  EXPECT_TRUE(ZoMonetization::isRewardVideoAvaiable());
}

TEST_F(MonetizationFacadeTest, ErrorsInsideASubscriberReachTheCaller) {
  // The exception passes through the raise and out of Show; the facade neither catches nor logs it
  // for the caller.
  ZoMonetization::onShowingDisplayAds.Add(
      [](const std::vector<AdType>&) { throw std::runtime_error("driver fault"); });
  EXPECT_THROW(ZoMonetization::Show({AdType::BANNER_TOP}), std::runtime_error);
}

TEST_F(MonetizationFacadeTest, SubscribersMayLeaveWhileARaiseRuns) {
  framework::MulticastEvent<> event;
  std::vector<std::string> ran;
  // Declared ahead of the first lambda, which holds it by reference. The lambda reads it during
  // the raise, when the second Add has already stored the real id.
  framework::MulticastEvent<>::SubscriptionId second = 0;
  event.Add([&] {
    ran.push_back("first");
    event.Remove(second);
    event.Add([&] { ran.push_back("late"); });
  });
  second = event.Add([&] { ran.push_back("second"); });
  event.Raise();  // works on the list as it stood
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  ran.clear();
  // The first Add on this event gave id 1. Without this removal the next raise would run "first"
  // again; "second" is already gone, so "late" alone remains.
  event.Remove(1);
  event.Raise();
  EXPECT_EQ(ran, (std::vector<std::string>{"late"}));
}
