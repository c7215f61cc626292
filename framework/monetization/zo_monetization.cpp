/*
 * Holds the facade's one-shot start and its test reset: Init raises onAdInitialize, through which
 * drivers registered beforehand attach themselves to the other events.
 */
#include "framework/monetization/zo_monetization.hpp"

#include "engine/core/log.hpp"
#include "framework/utilities/zo_string.hpp"

namespace framework {

void ZoMonetization::Init() {
  if (initialized) return;
  // A missing asset counts as one with logging switched off.
  if (ZoMonetization* settings = instance(); settings && settings->showDebug)
    engine::Log::Info(ZoString::color("ZoMonetization initialized!", "0000FF"));
  // Set before raising, so a handler that calls Init again returns at once instead of raising the
  // event a second time.
  initialized = true;
  onAdInitialize.Raise();
}

void ZoMonetization::ResetClassStateForTests() {
  onShowingDisplayAds.Clear();
  onHidingDisplayAds.Clear();
  onShowingVideoAds.Clear();
  onShowingRewardVideo.Clear();
  onAdInitialize.Clear();
  onVideoValidate = nullptr;
  onRewardVideoValidate = nullptr;
  onBannerHeight = nullptr;
  initialized = false;
  EditorSingleton<ZoMonetization>::ResetClassStateForTests();
}

}  // namespace framework
