#pragma once
// Replay files: the pointer events of a session, in world units, frame by frame, with
// the scene it began in, the outcome it reached and, from version 2 on, the time step of
// every frame that did not last the headless 1/60 s. The format is described in
// docs/replays.md:
//
//   {
//     "format": "scribball-replay",
//     "version": 2,
//     "scene": "Level3",
//     "mode": "classic",            (optional: "classic" or "countdown")
//     "outcome": "finished",        ("finished", "gameover" or "none": the last one reached)
//     "settle": 240,                (frames the run goes on after the last event)
//     "frames": 1411,               (version 2: the frames the recorded session ran)
//     "screen": [540, 960],         (version 2, optional: the screen size in pixels)
//     "frameTimes": [               (version 2, optional)
//       {"frame": 0, "seconds": [0.0166712, 0.0333501]},
//       {"frame": 4, "levelStart": 1, "seconds": [0.0171003]}
//     ],
//     "events": [
//       {"frame": 12, "levelStart": 1, "action": "press", "x": -1.5, "y": 2.25},
//       {"frame": 13, "levelStart": 1, "action": "move", "x": -1.2, "y": 2.25},
//       {"frame": 30, "levelStart": 1, "action": "release", "x": -0.4, "y": 2.0}
//     ]
//   }
//
// An event's frame counts from a start: without "levelStart" (or 0) from the first
// frame of the run, with "levelStart": n from the frame in which the game reported its
// n-th level start. So a level's solution plays the same whether the level starts at
// once or after a countdown's count-in. Events are ordered by start, then frame. A frame
// time run is timed the same way: its first number is the step of that frame, the next
// ones of the frames after it; frames in no run last 1/60 s.
// Version 1 files (no frame times) end at the first outcome, as they always did; version
// 2 files play the whole session and expect its last outcome.
// Reading is strict: every fault throws one LoadError naming the file and JSON path.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/platform/replay_outcome.hpp"

namespace app {

enum class PointerAction { PRESS, MOVE, RELEASE };
const char* PointerActionName(PointerAction action);

struct ReplayEvent {
  int levelStart = 0;
  uint64_t frame = 0;
  PointerAction action = PointerAction::MOVE;
  float x = 0, y = 0;  // world units
  bool operator==(const ReplayEvent&) const = default;
};

// Consecutive frames whose time step is given, from the frame counted as events are.
struct FrameTimeRun {
  int levelStart = 0;
  uint64_t frame = 0;
  std::vector<float> seconds;
  bool operator==(const FrameTimeRun&) const = default;
};

struct Replay {
  int version = 2;
  std::string scene;
  std::string mode;  // empty: not given
  engine::PlayOutcome outcome = engine::PlayOutcome::NONE;
  uint64_t settle = 0;
  uint64_t frames = 0;  // version 2: the frames the session ran; 0 not known
  int screenWidth = 0;  // 0: not given
  int screenHeight = 0;
  std::vector<FrameTimeRun> frameTimes;
  std::vector<ReplayEvent> events;
  // The whole session with its last outcome (version 2), or up to its first (version 1).
  bool wholeSession() const { return version >= 2; }
};

class ReplayFile {
 public:
  static constexpr const char* kFormat = "scribball-replay";
  static constexpr int kVersion = 2;  // the one written; 1 and 2 are read
  static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
  static constexpr size_t kMaxFrameTimes = 10000000;
  static constexpr float kMaxFrameSeconds = 10;
  // The screen a session was recorded on, as large as any display; a run plays it at
  // most app::kMaxScreenSide a side.
  static constexpr int kMaxScreenSide = 16384;
  // The format nests four levels (the replay, "frameTimes", a run, its "seconds").
  static constexpr int kMaxDepth = 8;
  static constexpr size_t kMaxBytes = 32u << 20;
  static constexpr size_t kMaxEvents = 1000000;
  // An hour at 60 frames a second, for an event's frame and for "settle": far beyond any
  // level, and a bound on how long a headless replay can run.
  static constexpr uint64_t kMaxFrame = 216000;
  static constexpr int kMaxLevelStart = 10000;
  static constexpr float kMaxCoordinate = 100000;

  // Throws engine::LoadError("<file>", "/json/path", "message").
  static Replay Parse(std::string_view text, const std::string& file);
  // The file is named in messages as shown (default: the path as given).
  static Replay Read(const std::filesystem::path& file, const std::string& shown = "");

  // The file's text: the header fields, the frame time runs, then one event per line.
  // Coordinates and seconds are written with nine significant digits, enough to read
  // back the same float.
  static std::string Format(const Replay& replay);
  // False with the reason when the file cannot be written, or when an event comes later
  // than a replay can hold (a longer "settle" is cut to the most).
  static bool Save(const Replay& replay, const std::filesystem::path& file, std::string& error);
};

}  // namespace app
