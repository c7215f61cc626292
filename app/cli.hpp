#pragma once
// The scribball command line: every flag, its help text and its checks. Parsing never
// exits; it says what to do (run, print help or the version, or stop with a reason).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::string scene;  // empty: the replay's scene or the first scene
  bool headless = false;
  std::optional<uint64_t> frames;
  std::filesystem::path replay, record, screenshot, dump, frameTimes;
  std::filesystem::path dataDir, assetsDir;
  bool mute = false;
  bool noAds = false;
  bool fullscreen = false;
  int width = 540, height = 960;
  bool sizeGiven = false;
  bool check = false;
  std::string mode;  // "", "classic" or "countdown"
  bool editor = false;
  std::string editorLevel;  // empty: a new level
  // --export NAME FILE: a level of the data folder as a shared level file.
  std::string exportLevel;
  std::filesystem::path exportFile;
  // --import FILE: a shared level file into the data folder.
  std::filesystem::path importFile;
  // --rate NAME: how hard a level of the data folder is.
  std::string rateLevel;
};

struct CommandLine {
  enum class Action { RUN, HELP, VERSION, USAGE_ERROR };
  Action action = Action::RUN;
  Options options;
  std::string error;  // one line, for USAGE_ERROR
};

// The most frames one run may be asked for (about 19 days at 60 frames a second).
constexpr uint64_t kMaxFrames = 100000000;

CommandLine ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();
std::string VersionText();
// "540x960" -> 540, 960; false on anything else (each side 1..engine::kMaxScreenSide).
bool ParseSize(const std::string& text, int& width, int& height);

}  // namespace app
