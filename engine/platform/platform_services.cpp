#include "engine/platform/platform_services.hpp"

namespace engine {

namespace {
std::string& LaunchMode() {
  static std::string mode;
  return mode;
}
}  // namespace

PlatformServices::PlatformServices(std::unique_ptr<AddressOpener> opener)
    : opener_(opener ? std::move(opener) : std::make_unique<RecordingOpener>()) {}

PlatformServices& PlatformServices::Of(Runtime& runtime) {
  if (auto* found = runtime.GetSystem<PlatformServices>()) return *found;
  std::unique_ptr<AddressOpener> opener;
  if (runtime.options().headless)
    opener = std::make_unique<RecordingOpener>();
  else
    opener = std::make_unique<DesktopOpener>();
  return *runtime.AddSystem(std::make_unique<PlatformServices>(std::move(opener)));
}

bool Application::OpenURL(const std::string& address) {
  Runtime* r = Runtime::Current();
  if (!r) return false;
  return PlatformServices::Of(*r).opener().Open(address);
}

int Application::failedURLOpenings() {
  Runtime* r = Runtime::Current();
  return r ? PlatformServices::Of(*r).opener().LateFailures() : 0;
}

void Application::Quit() {
  if (Runtime* r = Runtime::Current()) r->Quit();
}

std::string Application::persistentDataPath() {
  Runtime* r = Runtime::Current();
  return r ? r->dataDir().string() : std::string();
}

bool Application::isHeadless() {
  Runtime* r = Runtime::Current();
  return !r || r->options().headless;
}

const std::string& Application::launchMode() {
  return LaunchMode();
}
void Application::SetLaunchMode(std::string mode) {
  LaunchMode() = std::move(mode);
}

}  // namespace engine
