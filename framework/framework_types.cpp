#include "framework/framework_types.hpp"

#include "engine/core/reflection.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/persistence/file_delegate.hpp"
#include "framework/persistence/file_demo.hpp"
#include "framework/persistence/zo_device.hpp"
#include "framework/utilities/zo_audio.hpp"

namespace framework {

void RegisterFrameworkTypes() {
  engine::RegisterType<ZoMonetization>();
  engine::RegisterType<ZoAudio>();
  engine::RegisterType<ZoDevice>();
  engine::RegisterType<FileDelegate>();
  engine::RegisterType<FileDemo>();
}

}  // namespace framework
