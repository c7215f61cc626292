#pragma once
// The two advert initiators: one starts the display-ad driver, the other the video-ad
// driver and loads the game's two sound effects into the audio player (appending them
// again each time one is created, a duplicate included).
#include "engine/core/reflection.hpp"
#include "framework/monetization/zo_ads_initiator.hpp"

namespace framework {

class ZoDisplayAdsInitiator : public ZoAdsInitiator<ZoDisplayAdsInitiator> {
  SCRIBBALL_TYPE(ZoDisplayAdsInitiator)

 public:
  static void Describe(engine::TypeBuilder<ZoDisplayAdsInitiator>&) {}
  void Init() override;
};

class ZoVideoAdsInitiator : public ZoAdsInitiator<ZoVideoAdsInitiator> {
  SCRIBBALL_TYPE(ZoVideoAdsInitiator)

 public:
  static void Describe(engine::TypeBuilder<ZoVideoAdsInitiator>&) {}
  void Init() override;
};

}  // namespace framework
