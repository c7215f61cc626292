#include "framework/framework_types.hpp"

#include "engine/core/reflection.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_audio.hpp"

namespace framework {

void RegisterFrameworkTypes() {
  engine::RegisterType<ZoMonetization>();
  engine::RegisterType<ZoAudio>();
}

}  // namespace framework
