#pragma once
// The platform services of a runtime: the address opener, the launch mode the app was
// started with, and the files the player hands over (dropped on the window, or chosen in
// the page's file chooser) or takes away (a download in the page). Headless runtimes
// record addresses; the app installs the desktop opener for the window.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

  // Files dropped since a screen last took them. A screen change forgets them: a file
  // dropped on a screen that takes none is not opened later somewhere unexpected.
  void PushDroppedFile(std::string path);
  std::vector<std::string> TakeDroppedFiles() { return std::exchange(dropped_, {}); }
  void OnSceneUnloading(Runtime&, Scene&) override { dropped_.clear(); }

 private:
  std::unique_ptr<AddressOpener> opener_;
  std::vector<std::string> dropped_;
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

  // The files dropped on the window (or chosen with ChooseFile) since the last call.
  static std::vector<std::string> TakeDroppedFiles();
  // Whether files reach the game through ChooseFile (the page) rather than by a drop.
  static bool canChooseFiles();
  // The page: opens the browser's file chooser; the chosen file arrives as a dropped one.
  // Elsewhere: false.
  static bool ChooseFile();
  // The page: hands the file to the browser as a download under its own name. Elsewhere
  // false: the file stays where it is, for the player to find.
  static bool OfferDownload(const std::filesystem::path& file);
};

}  // namespace engine
