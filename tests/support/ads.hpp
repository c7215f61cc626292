#pragma once
// Advert helpers for tests: the class-wide advert state back to process start, and taps
// on the simulated adverts through the scripted pointer.
#include "engine/ads/ads_system.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "framework/monetization/zo_ads_initiators.hpp"
#include "framework/monetization/zo_display_ads.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/monetization/zo_video_ads.hpp"
#include "framework/utilities/zo_audio.hpp"

namespace testing_support {

inline void ResetAdState() {
  framework::ZoMonetization::ResetClassStateForTests();
  framework::ZoDisplayAds::ResetClassStateForTests();
  framework::ZoVideoAds::ResetClassStateForTests();
  framework::ZoDisplayAdsInitiator::ResetClassStateForTests();
  framework::ZoVideoAdsInitiator::ResetClassStateForTests();
  framework::ZoAudio::ResetClassStateForTests();
}

// Queues a tap (press, release) at a screen point; false when there is no point.
inline bool TapAt(const std::optional<engine::Vector2>& point) {
  if (!point) return false;
  engine::Input::script()->PressAtScreen(*point);
  engine::Input::script()->Release();
  return true;
}

}  // namespace testing_support
