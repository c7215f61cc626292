#include "framework/framework_types.hpp"

#include "engine/core/reflection.hpp"
#include "framework/monetization/zo_ads_initiators.hpp"
#include "framework/monetization/zo_display_ads.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/monetization/zo_video_ads.hpp"
#include "framework/utilities/zo_audio.hpp"

namespace framework {

void RegisterFrameworkTypes() {
  engine::RegisterType<ZoMonetization>();
  engine::RegisterType<ZoAudio>();
  engine::RegisterType<ZoDisplayAds>();
  engine::RegisterType<ZoVideoAds>();
  engine::RegisterType<ZoDisplayAdsInitiator>();
  engine::RegisterType<ZoVideoAdsInitiator>();
}

}  // namespace framework
