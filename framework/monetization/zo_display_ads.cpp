/*
 * Runs two banner slots and one interstitial slot, held as static pointers that the methods share.
 * Init must run before the facade initializes; the facade then calls OnAdInitialize, which
 * requests the adverts and subscribes Show, Hide and BannerHeight. Package events come back to the
 * OnAdLoaded handlers, which hide or show what arrived, and to the OnAdClosed handlers, which
 * destroy the advert and request another for the same slot. Settings are looked up on each use, so
 * a new request takes the asset's values of that moment.
 */
#include "framework/monetization/zo_display_ads.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_string.hpp"

namespace framework {

using engine::ads::AdPosition;
using engine::ads::AdRequest;

namespace {

// The asset, or one with the defaults when there is none.
const ZoDisplayAds& Settings() {
  // Built once and kept for the life of the process, so the reference handed out stays valid when
  // there is no asset.
  static const ZoDisplayAds defaults;
  const ZoDisplayAds* asset = ZoDisplayAds::instance();
  return asset ? *asset : defaults;
}

bool Logging() {
  // A missing facade asset counts as logging switched off.
  const ZoMonetization* m = ZoMonetization::instance();
  return m && m->showDummyClient;
}

void Info(const std::string& text) {
  if (Logging()) engine::Log::Info(text);
}
void Warn(const std::string& text) {
  if (Logging()) engine::Log::Warning(text);
}
std::string Red(const std::string& text) {
  return ZoString::color(text, "FF0000");
}

// Unwires and destroys a banner, then requests a new one at the same place.
void Replace(ZoDisplayAds::Banner& field, AdPosition position, engine::ads::AdEvent::Handler closed,
             engine::ads::AdEvent::Handler loaded) {
  // The handlers come off before Destroy, so a close reported while destroying cannot start
  // another replacement. They must be the same functions CreateBanner attached for this position,
  // or Remove would not match them.
  if (field) {
    field->OnAdClosed.Remove(closed);
    field->OnAdLoaded.Remove(loaded);
    field->Destroy();
  }
  ZoDisplayAds::CreateBanner(field, ZoDisplayAds::GetBanner(position), position);
}

}  // namespace

void ZoDisplayAds::Describe(engine::TypeBuilder<ZoDisplayAds>& t) {
  t.Field("adSize", &ZoDisplayAds::adSize)
      .Field("bannerTop", &ZoDisplayAds::bannerTop)
      .Field("bannerBottom", &ZoDisplayAds::bannerBottom)
      .Field("interstitial", &ZoDisplayAds::interstitial)
      .Field("showBannerTopOnLoaded", &ZoDisplayAds::showBannerTopOnLoaded)
      .Field("showBannerBottomOnLoaded", &ZoDisplayAds::showBannerBottomOnLoaded)
      .Field("showInstertitialOnLoaded", &ZoDisplayAds::showInstertitialOnLoaded);
}

void ZoDisplayAds::Init() {
  // Once the facade has raised onAdInitialize, a late subscriber would not be called, so nothing
  // is added.
  if (ZoMonetization::initialized) return;
  ZoMonetization::onAdInitialize.Add(&ZoDisplayAds::OnAdInitialize);
}

void ZoDisplayAds::OnAdInitialize() {
  // The slots are filled before Show and Hide are subscribed, so a request from the facade finds
  // adverts there, even if they are still loading.
  CreateBanner(bannerTopAd, Settings().bannerTop, AdPosition::TOP);
  CreateBanner(bannerBottomAd, Settings().bannerBottom, AdPosition::BOTTOM);
  CreateInterstitial();
  ZoMonetization::onShowingDisplayAds.Add(&ZoDisplayAds::Show);
  ZoMonetization::onHidingDisplayAds.Add(&ZoDisplayAds::Hide);
  ZoMonetization::onBannerHeight = &ZoDisplayAds::BannerHeight;
  engine::Log::Info(
      ZoString::color(fmt::format("{} Initialized", engine::ads::kDisplayAdPackageName),
                      engine::Color{0, 0, 1, 1}));
}

void ZoDisplayAds::CreateBanner(Banner& field, const std::string& id, AdPosition position) {
  AdRequest request = AdRequest::Builder().Build();
  // The slot is assigned and the handlers attached before LoadAd: the loaded handler works on the
  // static slot and not on its sender, so a load reported during the call would otherwise find the
  // old advert or none. The position picks the handlers, so it must belong to the slot passed as
  // field.
  field = engine::ads::BannerView::Create(id, GetAdSize(), position);
  if (position == AdPosition::TOP) {
    field->OnAdClosed.Add(&ZoDisplayAds::BANNER_TOP_OnAdClosed);
    field->OnAdLoaded.Add(&ZoDisplayAds::BANNER_TOP_OnAdLoaded);
  } else {
    field->OnAdClosed.Add(&ZoDisplayAds::BANNER_BOTTOM_OnAdClosed);
    field->OnAdLoaded.Add(&ZoDisplayAds::BANNER_BOTTOM_OnAdLoaded);
  }
  field->LoadAd(request);
  Info("Request BANNER");
}

void ZoDisplayAds::CreateInterstitial() {
  AdRequest request = AdRequest::Builder().Build();
  interstitialAd = engine::ads::InterstitialAd::Create(Settings().interstitial);
  interstitialAd->OnAdClosed.Add(&ZoDisplayAds::INTERSTITIAL_OnAdClosed);
  interstitialAd->OnAdLoaded.Add(&ZoDisplayAds::INTERSTITIAL_OnAdLoaded);
  interstitialAd->LoadAd(request);
  Info("Request INTERSTITIAL!");
}

void ZoDisplayAds::BANNER_TOP_OnAdLoaded(const void*, const engine::ads::AdEventArgs&) {
  if (!bannerTopAd) return;
  // Applies to each load, including that of a replacement requested after a close.
  if (!Settings().showBannerTopOnLoaded) bannerTopAd->Hide();
  Info("BANNER_TOP was loaded");
}

void ZoDisplayAds::BANNER_BOTTOM_OnAdLoaded(const void*, const engine::ads::AdEventArgs&) {
  if (!bannerBottomAd) return;
  if (!Settings().showBannerBottomOnLoaded) bannerBottomAd->Hide();
  Info("BANNER_BOTTOM was loaded");
}

void ZoDisplayAds::INTERSTITIAL_OnAdLoaded(const void*, const engine::ads::AdEventArgs&) {
  if (!interstitialAd || !interstitialAd->IsLoaded()) return;
  // Shown on load only the first time: every close requests a fresh one, and showing
  // each of those as it loads would bring the advert back after every close.
  if (Settings().showInstertitialOnLoaded && !interstitialShownOnLoad) {
    // Set before Show, so a close and reload reported from inside that call would already find the
    // flag up.
    interstitialShownOnLoad = true;
    interstitialAd->Show();
  }
  Info("INTERTSTITIAL was loaded");
}

void ZoDisplayAds::BANNER_TOP_OnAdClosed(const void*, const engine::ads::AdEventArgs&) {
  Replace(bannerTopAd, AdPosition::TOP, &ZoDisplayAds::BANNER_TOP_OnAdClosed,
          &ZoDisplayAds::BANNER_TOP_OnAdLoaded);
}

void ZoDisplayAds::BANNER_BOTTOM_OnAdClosed(const void*, const engine::ads::AdEventArgs&) {
  Replace(bannerBottomAd, AdPosition::BOTTOM, &ZoDisplayAds::BANNER_BOTTOM_OnAdClosed,
          &ZoDisplayAds::BANNER_BOTTOM_OnAdLoaded);
}

void ZoDisplayAds::INTERSTITIAL_OnAdClosed(const void*, const engine::ads::AdEventArgs&) {
  // Also reached from Create, where no close was reported: the old advert may still be live, so it
  // is unwired first, or its late events would act on the new one.
  if (interstitialAd) {
    interstitialAd->OnAdClosed.Remove(&ZoDisplayAds::INTERSTITIAL_OnAdClosed);
    interstitialAd->OnAdLoaded.Remove(&ZoDisplayAds::INTERSTITIAL_OnAdLoaded);
    interstitialAd->Destroy();
  }
  CreateInterstitial();
}

void ZoDisplayAds::Show(const std::vector<AdType>& types) {
  for (AdType type : types) {
    switch (type) {
      case AdType::BANNER_TOP:
        ShowBanner(bannerTopAd);
        break;
      case AdType::BANNER_BOTTOM:
        ShowBanner(bannerBottomAd);
        break;
      case AdType::INTERSTITIAL:
        // An interstitial that is not ready is not queued; the caller has to ask again. For
        // {BANNER_TOP, INTERSTITIAL} with the interstitial still loading, the banner is shown and
        // the second entry only logs.
        if (interstitialAd && interstitialAd->IsLoaded()) {
          interstitialAd->Show();
          Info(Red("SHOW INTERSTITIAL"));
        } else {
          Info("INTERSTITIAL wasn't loaded." +
               (interstitialAd ? interstitialAd->ToString() : std::string()));
        }
        break;
      default:
        break;
    }
  }
}

void ZoDisplayAds::Hide(const std::vector<AdType>& types) {
  for (AdType type : types) {
    switch (type) {
      case AdType::BANNER_TOP:
        HideBanner(bannerTopAd);
        break;
      case AdType::BANNER_BOTTOM:
        HideBanner(bannerBottomAd);
        break;
      case AdType::INTERSTITIAL:
        Warn("Can't hide INTERSTITIAL");
        break;
      default:
        break;
    }
  }
}

void ZoDisplayAds::Create(const std::vector<AdType>& types) {
  for (AdType type : types) {
    switch (type) {
      case AdType::BANNER_TOP:
        // Borrows the close handler to do the replacement; it reads neither argument, so a null
        // sender and empty args will do.
        BANNER_TOP_OnAdClosed(nullptr, {});
        break;
      case AdType::BANNER_BOTTOM:
        BANNER_BOTTOM_OnAdClosed(nullptr, {});
        break;
      case AdType::INTERSTITIAL:
        INTERSTITIAL_OnAdClosed(nullptr, {});
        break;
      default:
        break;
    }
  }
}

void ZoDisplayAds::ShowBanner(Banner& field) {
  // Tests only that the slot holds a banner, not that its load has finished.
  if (!field) {
    Warn("BANNER wasn't loaded!\n Show failed.");
    return;
  }
  field->Show();
  // The label comes from comparing pointers with the top slot, which relies on the null test
  // above: two empty slots would compare equal and both read as TOP.
  Info(Red(fmt::format("SHOW BANNER_{0}", field == bannerTopAd ? "TOP" : "BOTTOM")));
}

void ZoDisplayAds::HideBanner(Banner& field) {
  if (!field) {
    Warn("BANNER wasn't loaded!\n Hide failed.");
    return;
  }
  field->Hide();
  Info(Red(fmt::format("HIDE BANNER_{0}", field == bannerTopAd ? "TOP" : "BOTTOM")));
}

engine::ads::AdSize ZoDisplayAds::GetAdSize() {
  switch (Settings().adSize) {
    case ZoAdSize::BANNER:
      return engine::ads::AdSize::Banner;
    case ZoAdSize::SMART_BANNER:
      return engine::ads::AdSize::SmartBanner;
    case ZoAdSize::IAB_BANNER:
      return engine::ads::AdSize::IABBanner;
    case ZoAdSize::LEADERBOARD:
      return engine::ads::AdSize::Leaderboard;
    case ZoAdSize::MEDIUM_RECTANGLE:
      return engine::ads::AdSize::MediumRectangle;
  }
  // Reached only for a number outside the five enumerators; it gives the same size as the default
  // of adSize.
  return engine::ads::AdSize::SmartBanner;
}

std::string ZoDisplayAds::GetBanner(AdPosition position) {
  return position == AdPosition::TOP ? Settings().bannerTop : Settings().bannerBottom;
}

float ZoDisplayAds::BannerHeight(AdType type) {
  // The last branch is a temporary, so the whole expression yields a copy of the pointer, which
  // the const reference keeps alive until the function returns. INTERSTITIAL gets the empty
  // pointer and so answers 0, as does a banner that is hidden.
  const Banner& banner = type == AdType::BANNER_TOP      ? bannerTopAd
                         : type == AdType::BANNER_BOTTOM ? bannerBottomAd
                                                         : Banner();
  return banner && banner->visible() ? banner->GetHeightInPixels() : 0;
}

void ZoDisplayAds::ResetClassStateForTests() {
  // Drops the pointers without Destroy or unwiring; the subscriptions on the facade are cleared by
  // the facade's own reset.
  interstitialShownOnLoad = false;
  bannerTopAd.reset();
  bannerBottomAd.reset();
  interstitialAd.reset();
  EditorSingleton<ZoDisplayAds>::ResetClassStateForTests();
}

}  // namespace framework
