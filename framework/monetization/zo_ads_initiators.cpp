/*
 * Ties each initiator component to its driver: the base class's Awake calls these overrides, so
 * the drivers subscribe before the facade's Init at the frame's end.
 */
#include "framework/monetization/zo_ads_initiators.hpp"

#include "framework/monetization/zo_display_ads.hpp"
#include "framework/monetization/zo_video_ads.hpp"
#include "framework/utilities/zo_audio.hpp"

namespace framework {

void ZoDisplayAdsInitiator::Init() {
  ZoDisplayAds::Init();
}

void ZoVideoAdsInitiator::Init() {
  ZoVideoAds::Init();
  if (ZoAudio* audio = ZoAudio::instance()) audio->Load({"failed", "success"});
}

}  // namespace framework
