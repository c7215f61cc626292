#pragma once
// Adverts in one run of the app: the simulated advert packages, and the advert drivers.
#include "app/cli.hpp"

namespace engine {
class Runtime;
}

namespace app {

// Adds the advert packages to the runtime. --no-ads, replays and recordings run with
// every advert off (no request fills), so a recorded session plays back the same.
void InstallAdverts(engine::Runtime& runtime, const Options& options);

// After the first scene has loaded: a scene opened directly (a level, say) has no
// advert initiators, so the two prefabs are added once, as the first scene would have
// brought them. The drivers then come up at the end of the first frame.
void EnsureAdvertDrivers(engine::Runtime& runtime);

}  // namespace app
