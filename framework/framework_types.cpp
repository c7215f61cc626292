#include "framework/framework_types.hpp"

#include "engine/core/reflection.hpp"
#include "framework/monetization/zo_monetization.hpp"

namespace framework {

void RegisterFrameworkTypes() {
  engine::RegisterType<ZoMonetization>();
}

}  // namespace framework
