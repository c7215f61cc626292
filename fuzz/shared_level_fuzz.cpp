// Shared level files: any bytes either read as a level that keeps to the level rules and
// whose proof names it, or fail with one LoadError line; what is read writes out and
// reads back the same. The scenes build against the shipped prefabs.
#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/engine.hpp"
#include "framework/framework_types.hpp"
#include "game/editor/level_rules.hpp"
#include "game/editor/shared_level.hpp"
#include "game/game_types.hpp"

namespace {

engine::Runtime& World() {
  static engine::Runtime* runtime = [] {
    engine::Log::SetEcho(false);
    game::RegisterGameTypes();
    framework::RegisterFrameworkTypes();
    engine::RuntimeOptions options;
    options.assetsDir = SCRIBBALL_SOURCE_ASSETS;
    // Never written: the reader stores nothing.
    options.dataDir = std::filesystem::temp_directory_path() /
                      ("scribball-fuzz-level-" + std::to_string(getpid()));
    return engine::CreateRuntime(options).release();
  }();
  return *runtime;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Runtime& runtime = World();
  engine::Log::Clear();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::SharedLevel level;
  try {
    level = game::SharedLevelFile::Parse(text, "fuzz.json", runtime.resources());
  } catch (const engine::LoadError& e) {
    std::string_view what = e.what();
    if (what.find('\n') != what.npos || engine::ShownText(what) != what) std::abort();
    return 0;
  }
  if (game::CheckLevelScene(level.scene) || level.name.empty()) std::abort();
  if (level.proof && (*level.proof)["scene"] !=
                         game::LevelStore::SceneName(game::LevelStore::SafeName(level.name)))
    std::abort();
  game::SharedLevel again = game::SharedLevelFile::Parse(game::SharedLevelFile::Format(level),
                                                         "again.json", runtime.resources());
  if (again.name != level.name || again.author != level.author || again.scene != level.scene ||
      again.proof != level.proof)
    std::abort();
  return 0;
}
