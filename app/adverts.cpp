/*
 * Installs the advert system, then, after a scene has loaded, brings in whichever of the two
 * driver prefabs has no live instance.
 */
#include "app/adverts.hpp"

#include "engine/ads/ads_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "framework/monetization/zo_ads_initiators.hpp"

namespace app {

namespace {

template <class T>
void Ensure(engine::Runtime& runtime, const char* prefabName) {
  // An instance already alive is kept; a destroyed one counts as absent and is replaced.
  if (T::instance && !T::instance->IsDestroyed()) return;
  try {
    if (auto prefab = runtime.resources().Load<engine::Prefab>(prefabName))
      runtime.Instantiate(*prefab);
  } catch (const engine::LoadError& e) {
    // A prefab that fails to load costs only its own driver: the error is logged and the run goes
    // on.
    engine::Log::Error(e.what());
  }
}

}  // namespace

void InstallAdverts(engine::Runtime& runtime, const Options& options) {
  engine::ads::AdsSystem& ads = engine::ads::AdsSystem::Install(runtime);
  if (options.noAds || !options.replay.empty() || !options.record.empty()) ads.SetEnabled(false);
}

void EnsureAdvertDrivers(engine::Runtime& runtime) {
  Ensure<framework::ZoDisplayAdsInitiator>(runtime, "DisplayAdsInitiator");
  Ensure<framework::ZoVideoAdsInitiator>(runtime, "VideoAdsInitiator");
}

}  // namespace app
