#pragma once
// The video-ad driver: answers the facade's video requests through the video-ad
// package's placements "video" and "rewardedVideo", and installs the facade's two
// availability questions. Its asset (assets/resources/ZoVideoAds.json) carries the
// service's game ids, which nothing reads.
//
// A rewarded video reports back by position, as the facade hands its callbacks on:
// watched to its end runs onFinished (the facade's onCompleted), a video that could not
// be shown runs onFailed (the facade's onSkipped), one closed early runs onSkipped (the
// facade's onCancelled). The plain video is shown with no callbacks. With "showVideos"
// false in assets/settings/ads.json both requests are accepted and nothing is shown.
#include <functional>
#include <string>

#include "engine/core/reflection.hpp"
#include "framework/core/editor_singleton.hpp"

namespace framework {

class ZoVideoAds : public EditorSingleton<ZoVideoAds> {
  SCRIBBALL_TYPE(ZoVideoAds)

 public:
  static void Describe(engine::TypeBuilder<ZoVideoAds>& t) {
    t.Field("videoAdsIdAndroid", &ZoVideoAds::videoAdsIdAndroid)
        .Field("videoAdsIdIos", &ZoVideoAds::videoAdsIdIos);
  }

  // Game ids of the video-ad service: settings of the asset, nothing built in.
  std::string videoAdsIdAndroid;
  std::string videoAdsIdIos;

  static constexpr const char* videoPlacementId = "video";
  static constexpr const char* rewardPlacementId = "rewardedVideo";

  // Whether the package has the placement ready now (asked on every read); never while
  // the driver is set to show no videos.
  static bool isVideoAvaiable();
  static bool isRewardVideoAvaiable();

  // Registers OnAdInitialize with the facade, unless it has initialized already.
  static void Init();
  // Subscribes to the facade and installs its availability questions (from the facade's
  // Init, once).
  static void OnAdInitialize();
  // The facade's plain video request.
  static void ShowVideo();
  // The facade's rewarded video request.
  static void ShowVideo(std::function<void()> onFinished, std::function<void()> onFailed = nullptr,
                        std::function<void()> onSkipped = nullptr);

  // Test-only: a step of OnAdInitialize fails with this text (empty: none does).
  inline static std::string failInitializationForTests;
  static void ResetClassStateForTests();
};

}  // namespace framework
