#pragma once
// The platform services of a runtime: the address opener and the launch mode the app
// was started with. Headless runtimes record addresses; the app installs the desktop
// opener for the window.
#include <memory>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/platform/address_opener.hpp"

namespace engine {

class PlatformServices : public EngineSystem {
 public:
  explicit PlatformServices(std::unique_ptr<AddressOpener> opener);

  // The services of a runtime, added when missing (recording opener when headless,
  // the desktop's opener otherwise).
  static PlatformServices& Of(Runtime& runtime);

  AddressOpener& opener() { return *opener_; }
  // The recording opener, or null when addresses go to the desktop.
  RecordingOpener* recorder() { return dynamic_cast<RecordingOpener*>(opener_.get()); }

 private:
  std::unique_ptr<AddressOpener> opener_;
};

// Class-wide application services over the current runtime, in the engine's style.
struct Application {
  // Opens an http or https address in the desktop's browser; refuses anything else.
  static bool OpenURL(const std::string& address);
  // How many addresses OpenURL accepted have failed to open since (see
  // AddressOpener::LateFailures): a screen compares it with the count before it asked.
  static int failedURLOpenings();
  static void Quit();
  static std::string persistentDataPath();
  static bool isHeadless();
  // The play mode asked for on the command line ("classic", "countdown"), empty when
  // none was: the game uses it for a level opened directly.
  static const std::string& launchMode();
  static void SetLaunchMode(std::string mode);
};

}  // namespace engine
