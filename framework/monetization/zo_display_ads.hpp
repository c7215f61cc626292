#pragma once
// The display-ad driver: keeps a top banner, a bottom banner and one interstitial of the
// display-ad package, requests all three when the monetization facade initializes,
// hides banners that load unless told to show them, answers the facade's show and hide
// requests, and replaces an advert by a fresh request as soon as the package reports it
// closed. A request that fails to load is not retried. Set to show the interstitial as
// it loads, the driver does so for the first one only; later ones show when asked for.
//
// Every log line but the initialization line is written only when the facade's asset
// has showDummyClient set. Its own asset is assets/resources/ZoDisplayAds.json, which
// holds the ad unit ids.
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/display_ads.hpp"
#include "engine/core/reflection.hpp"
#include "framework/core/editor_singleton.hpp"
#include "framework/monetization/ad_type.hpp"
#include "framework/monetization/zo_ad_size.hpp"

namespace framework {

class ZoDisplayAds : public EditorSingleton<ZoDisplayAds> {
  SCRIBBALL_TYPE(ZoDisplayAds)

 public:
  static void Describe(engine::TypeBuilder<ZoDisplayAds>& t);

  ZoAdSize adSize = ZoAdSize::SMART_BANNER;
  // Ad unit ids: settings of the asset, nothing built in.
  std::string bannerTop;
  std::string bannerBottom;
  std::string interstitial;
  bool showBannerTopOnLoaded = false;
  bool showBannerBottomOnLoaded = false;
  bool showInstertitialOnLoaded = false;

  using Banner = std::shared_ptr<engine::ads::BannerView>;
  using Interstitial = std::shared_ptr<engine::ads::InterstitialAd>;
  // The current adverts: none before the facade initializes, always present after.
  inline static Banner bannerTopAd;
  inline static Banner bannerBottomAd;
  inline static Interstitial interstitialAd;
  // Set once showInstertitialOnLoaded has shown an interstitial as it loaded.
  inline static bool interstitialShownOnLoad = false;

  // Registers OnAdInitialize with the facade, unless it has initialized already.
  static void Init();

  // ---- the driver's own steps (public for its tests) --------------------------------
  static void OnAdInitialize();
  static void Show(const std::vector<AdType>& types);
  static void Hide(const std::vector<AdType>& types);
  // Replaces the listed adverts by fresh requests.
  static void Create(const std::vector<AdType>& types);
  static void ShowBanner(Banner& field);
  static void HideBanner(Banner& field);
  static void CreateBanner(Banner& field, const std::string& id, engine::ads::AdPosition position);
  static void CreateInterstitial();
  static void BANNER_TOP_OnAdLoaded(const void* sender, const engine::ads::AdEventArgs& args);
  static void BANNER_BOTTOM_OnAdLoaded(const void* sender, const engine::ads::AdEventArgs& args);
  static void INTERSTITIAL_OnAdLoaded(const void* sender, const engine::ads::AdEventArgs& args);
  static void BANNER_TOP_OnAdClosed(const void* sender, const engine::ads::AdEventArgs& args);
  static void BANNER_BOTTOM_OnAdClosed(const void* sender, const engine::ads::AdEventArgs& args);
  static void INTERSTITIAL_OnAdClosed(const void* sender, const engine::ads::AdEventArgs& args);
  static engine::ads::AdSize GetAdSize();
  static std::string GetBanner(engine::ads::AdPosition position);
  // The screen pixels the banner at that edge takes while it shows, else 0 (the answer
  // the facade gives for BannerHeight).
  static float BannerHeight(AdType type);

  // Test-only: no adverts and no loaded asset, as at process start.
  static void ResetClassStateForTests();
};

}  // namespace framework
