/*
 * Gathers the framework's registrations with the engine's reflection in a single function, so that
 * startup code needs one call and no knowledge of the separate classes. It holds no state of its
 * own.
 */
#include "framework/framework_types.hpp"

#include "engine/core/reflection.hpp"
#include "framework/core/zo_scene.hpp"
#include "framework/core/zo_scene_manager.hpp"
#include "framework/demos/demo_loader.hpp"
#include "framework/demos/demo_panel.hpp"
#include "framework/demos/log_view.hpp"
#include "framework/demos/pool_demo.hpp"
#include "framework/monetization/zo_ads_initiators.hpp"
#include "framework/monetization/zo_display_ads.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/monetization/zo_video_ads.hpp"
#include "framework/persistence/file_delegate.hpp"
#include "framework/persistence/file_demo.hpp"
#include "framework/persistence/zo_device.hpp"
#include "framework/utilities/node_demo.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "framework/utilities/zo_pool.hpp"

namespace framework {

// To keep the header's promise, a newly described class needs its header included above and a line
// here.
void RegisterFrameworkTypes() {
  engine::RegisterType<ZoMonetization>();
  engine::RegisterType<ZoAudio>();
  engine::RegisterType<ZoSceneManager>();
  engine::RegisterType<ZoScene>();
  engine::RegisterType<ZoPool>();
  engine::RegisterType<NodeDemo>();
  engine::RegisterType<NodeDemo2>();
  engine::RegisterType<NodeDemo3>();
  // The demo scenes' helpers.
  engine::RegisterType<DemoPanel>();
  engine::RegisterType<PanelStatus>();
  engine::RegisterType<LogView>();
  engine::RegisterType<PoolDemo>();
  engine::RegisterType<PoolDemoBall>();
  engine::RegisterType<DemoLoader>();
  engine::RegisterType<ZoDevice>();
  engine::RegisterType<FileDelegate>();
  engine::RegisterType<FileDemo>();
  // These two are the drivers' data assets, which hold settings; the initiators after them are the
  // components that start the drivers. The ZoAdsInitiator template has no Describe of its own, so
  // only its two concrete classes are listed.
  engine::RegisterType<ZoDisplayAds>();
  engine::RegisterType<ZoVideoAds>();
  engine::RegisterType<ZoDisplayAdsInitiator>();
  engine::RegisterType<ZoVideoAdsInitiator>();
}

}  // namespace framework
