/*
 * Answers application-level questions and requests through the current runtime, so callers need no
 * runtime of their own. Each call looks up Runtime::Current() first and falls back to a harmless
 * answer when there is none. Address and dropped-file calls then go through PlatformServices::Of,
 * which adds the system on first use. The launch mode alone lives outside the runtime and outlasts
 * it.
 */
#include "engine/platform/platform_services.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

namespace {
// A function-local static is built on first use, so the mode can be set before a runtime exists.
std::string& LaunchMode() {
  static std::string mode;
  return mode;
}
}  // namespace

PlatformServices::PlatformServices(std::unique_ptr<AddressOpener> opener)
    : opener_(opener ? std::move(opener) : std::make_unique<RecordingOpener>()) {}

PlatformServices& PlatformServices::Of(Runtime& runtime) {
  // Later calls find the system added below, so the opener is chosen once per runtime, by the
  // headless option at that moment.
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
  // No runtime counts as headless.
  return !r || r->options().headless;
}

const std::string& Application::launchMode() {
  return LaunchMode();
}
void Application::SetLaunchMode(std::string mode) {
  LaunchMode() = std::move(mode);
}

void PlatformServices::PushDroppedFile(std::string path) {
  // A pile of files let go at once is not a player's wish to import each of them.
  constexpr size_t kMostDropped = 16;
  // The first 16 paths are kept and a 17th is dropped, until a take or a scene unload empties the
  // list.
  if (dropped_.size() < kMostDropped) dropped_.push_back(std::move(path));
}

std::vector<std::string> Application::TakeDroppedFiles() {
  Runtime* r = Runtime::Current();
  return r ? PlatformServices::Of(*r).TakeDroppedFiles() : std::vector<std::string>{};
}

bool Application::canChooseFiles() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

bool Application::ChooseFile() {
#ifdef __EMSCRIPTEN__
  // page.js opens its file input; the file is written into the page's memory and arrives
  // through scribball_files_chosen as a dropped file.
  return EM_ASM_INT(
             { return Module.scribballChooseFile ? (Module.scribballChooseFile(), 1) : 0; }) != 0;
#else
  return false;
#endif
}

bool Application::OfferDownload(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
  // The named string keeps the bytes alive while the script reads them through the pointer.
  const std::string path = file.string();
  return EM_ASM_INT(
             {
               if (!Module.scribballDownload) return 0;
               return Module.scribballDownload(UTF8ToString($0)) ? 1 : 0;
             },
             path.c_str()) != 0;
#else
  (void)file;
  return false;
#endif
}

}  // namespace engine
