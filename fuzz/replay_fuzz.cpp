// Replay files: any bytes either read as a replay whose every value is within bounds,
// or fail with one LoadError; what is read writes out and reads back the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/replay_file.hpp"
#include "engine/core/shown_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  app::Replay replay;
  try {
    replay = app::ReplayFile::Parse(text, "fuzz.json");
  } catch (const engine::LoadError& e) {
    std::string_view what = e.what();
    if (what.find('\n') != what.npos || engine::ShownText(what) != what) std::abort();
    return 0;
  }
  if (replay.events.size() > app::ReplayFile::kMaxEvents) std::abort();
  for (auto& e : replay.events)
    if (e.frame > app::ReplayFile::kMaxFrame || e.levelStart > app::ReplayFile::kMaxLevelStart)
      std::abort();
  app::Replay again = app::ReplayFile::Parse(app::ReplayFile::Format(replay), "fuzz.json");
  if (again.events.size() != replay.events.size() || again.scene != replay.scene) std::abort();
  return 0;
}
