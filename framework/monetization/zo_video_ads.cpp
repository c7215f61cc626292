/*
 * Passes the facade's video requests to the video-ad package. Init registers OnAdInitialize while
 * the facade is still uninitialized; that step subscribes the two show handlers and installs the
 * two availability functions. Requests and availability questions check the showVideos setting
 * first, so a change to it takes effect on the next call.
 */
#include "framework/monetization/zo_video_ads.hpp"

#include <stdexcept>

#include "engine/ads/ads_system.hpp"
#include "engine/ads/video_ads.hpp"
#include "engine/core/log.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_string.hpp"

namespace framework {

namespace {

bool ShowsVideos() {
  engine::ads::AdsSystem* system = engine::ads::AdsSystem::Current();
  // With no ads system there is no setting to consult, and videos count as shown.
  return !system || system->settings().showVideos;
}

// ShowVideo is overloaded, so its bare name could not be handed to Add; this wrapper and
// PlainVideo pick one overload each.
void RewardedVideo(std::function<void()> onCompleted, std::function<void()> onSkipped,
                   std::function<void()> onCancelled) {
  ZoVideoAds::ShowVideo(std::move(onCompleted), std::move(onSkipped), std::move(onCancelled));
}

void PlainVideo() {
  ZoVideoAds::ShowVideo();
}

}  // namespace

// A driver that shows no videos has none to offer, however ready the package is: a
// button that asks for one would do nothing.
bool ZoVideoAds::isVideoAvaiable() {
  return ShowsVideos() && engine::ads::VideoAdPackage::IsReady(videoPlacementId);
}

bool ZoVideoAds::isRewardVideoAvaiable() {
  return ShowsVideos() && engine::ads::VideoAdPackage::IsReady(rewardPlacementId);
}

void ZoVideoAds::Init() {
  if (ZoMonetization::initialized) return;
  ZoMonetization::onAdInitialize.Add(&ZoVideoAds::OnAdInitialize);
}

void ZoVideoAds::OnAdInitialize() {
  engine::Log::Info(
      ZoString::color(SimpleClassName<ZoVideoAds>() + " Initialized.", engine::Color{0, 0, 1, 1}));
  // Made on first use and reused.
  static const std::function<bool()> videoValidate = [] { return isVideoAvaiable(); };
  static const std::function<bool()> rewardValidate = [] { return isRewardVideoAvaiable(); };
  try {
    ZoMonetization::onShowingRewardVideo.Add(&RewardedVideo);
    ZoMonetization::onShowingVideoAds.Add(&PlainVideo);
    ZoMonetization::onVideoValidate = videoValidate;
    // A throw here leaves both subscriptions and the plain availability function in place but
    // skips the rewarded one, so the facade's isRewardVideoAvaiable answers false while none is
    // installed.
    if (!failInitializationForTests.empty()) throw std::runtime_error(failInitializationForTests);
    ZoMonetization::onRewardVideoValidate = rewardValidate;
  } catch (const std::exception& e) {
    engine::Log::Info(
        std::string("The video-ad service is not ready. Turn it on and try again.\n ") + e.what());
  }
}

void ZoVideoAds::ShowVideo() {
  if (!ShowsVideos()) return;
  engine::ads::VideoAdPackage::Show(videoPlacementId);
}

void ZoVideoAds::ShowVideo(std::function<void()> onFinished, std::function<void()> onFailed,
                           std::function<void()> onSkipped) {
  // Returning here drops the three callbacks without running one.
  if (!ShowsVideos()) return;
  engine::ads::ShowOptions options;
  // The callbacks are moved into the closure, which owns them, so a result may arrive after this
  // function has returned.
  options.resultCallback = [onFinished = std::move(onFinished), onFailed = std::move(onFailed),
                            onSkipped = std::move(onSkipped)](engine::ads::ShowResult result) {
    const std::function<void()>* callback = nullptr;
    switch (result) {
      case engine::ads::ShowResult::Finished:
        callback = &onFinished;
        break;
      case engine::ads::ShowResult::Failed:
        callback = &onFailed;
        break;
      case engine::ads::ShowResult::Skipped:
        callback = &onSkipped;
        break;
    }
    // Two of the callbacks default to nullptr, and calling an empty std::function throws; a Failed
    // result with no onFailed therefore does nothing.
    if (callback && *callback) (*callback)();
  };
  engine::ads::VideoAdPackage::Show(rewardPlacementId, std::move(options));
}

void ZoVideoAds::ResetClassStateForTests() {
  failInitializationForTests.clear();
  EditorSingleton<ZoVideoAds>::ResetClassStateForTests();
}

}  // namespace framework
