#pragma once
// The monetization facade: the one static entry point through which game code asks for
// adverts. Advert drivers subscribe to its events inside the one-shot Init; until a
// driver has subscribed, every request reaches nobody and does nothing. The facade never
// interprets a request, checks availability first or calls the caller's callbacks.
//
// Its data asset (assets/resources/ZoMonetization.json) switches advert logging.
#include <functional>
#include <vector>

#include "engine/core/reflection.hpp"
#include "framework/core/editor_singleton.hpp"
#include "framework/core/multicast_event.hpp"
#include "framework/monetization/ad_type.hpp"

namespace framework {

using zoDisplayAdsHandler = std::function<void(const std::vector<AdType>& type)>;
using zoRewardVideoHandler =
    std::function<void(std::function<void()> onCompleted, std::function<void()> onSkipped,
                       std::function<void()> onCancelled)>;

class ZoMonetization : public EditorSingleton<ZoMonetization> {
  SCRIBBALL_TYPE(ZoMonetization)

 public:
  static void Describe(engine::TypeBuilder<ZoMonetization>& t) {
    t.Field("showDebug", &ZoMonetization::showDebug)
        .Field("showDummyClient", &ZoMonetization::showDummyClient);
  }

  // Log the facade's initialization line.
  bool showDebug = false;
  // Let the drivers log their requests, loads, shows and hides.
  bool showDummyClient = false;

  using DisplayAdsEvent = MulticastEvent<const std::vector<AdType>&>;
  using VideoAdsEvent = MulticastEvent<>;
  using RewardVideoEvent =
      MulticastEvent<std::function<void()>, std::function<void()>, std::function<void()>>;

  inline static DisplayAdsEvent onShowingDisplayAds;
  inline static DisplayAdsEvent onHidingDisplayAds;
  inline static VideoAdsEvent onShowingVideoAds;
  inline static RewardVideoEvent onShowingRewardVideo;
  inline static MulticastEvent<> onAdInitialize;
  // Single values: a later assignment replaces an earlier one.
  inline static std::function<bool()> onVideoValidate;
  inline static std::function<bool()> onRewardVideoValidate;
  // The display driver's answer to BannerHeight; a later assignment replaces it.
  inline static std::function<float(AdType)> onBannerHeight;
  // Set by the first Init and never cleared.
  inline static bool initialized = false;

  // Runs the registered initializers, once per process.
  static void Init();
  static void Show(const std::vector<AdType>& types) { onShowingDisplayAds.Raise(types); }
  static void Hide(const std::vector<AdType>& types) { onHidingDisplayAds.Raise(types); }
  static void ShowVideo() { onShowingVideoAds.Raise(); }
  static void ShowRewardVideo(std::function<void()> onCompleted,
                              std::function<void()> onSkipped = nullptr,
                              std::function<void()> onCancelled = nullptr) {
    onShowingRewardVideo.Raise(std::move(onCompleted), std::move(onSkipped),
                               std::move(onCancelled));
  }

  // Whether a video, or a rewarded video, can be shown now: the installed validation
  // function's answer, false while none is installed.
  static bool isVideoAvaiable() { return onVideoValidate ? onVideoValidate() : false; }
  static bool isRewardVideoAvaiable() {
    return onRewardVideoValidate ? onRewardVideoValidate() : false;
  }

  // The screen pixels the banner at that edge (BANNER_TOP or BANNER_BOTTOM) takes while
  // it shows, 0 while none shows or no display driver answers: screens keep their
  // controls clear of it.
  static float BannerHeight(AdType type) { return onBannerHeight ? onBannerHeight(type) : 0; }

  // Test-only: back to the state at process start (the loaded asset included).
  static void ResetClassStateForTests();
};

}  // namespace framework
