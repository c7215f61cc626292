#pragma once
// Playing a replay back and recording one. Both count an event's frame from its start:
// the first frame of the run, or the frame in which the game reported a level start
// (see engine/platform/replay_outcome.hpp). An event counted from a start in frame F
// with frame number r reaches the input of frame F + 1 + r (the run's start is frame 0).
#include <cstdint>
#include <string>
#include <vector>

#include "app/input_bridge.hpp"
#include "app/replay_file.hpp"

namespace app {

class ReplayPlayer {
 public:
  explicit ReplayPlayer(Replay replay);

  // Hands the events due in the coming frame to the input.
  void BeforeFrame(uint64_t frame, InputBridge& input, engine::Runtime& runtime);
  // Notes the level starts the game reported in the frame that just ran.
  void AfterFrame(uint64_t frame);
  // Every event played and the settle frames after the last one run.
  bool done(uint64_t frame) const;

  const Replay& replay() const { return replay_; }
  size_t played() const { return next_; }
  // Where the replay stood, for messages: "40 of 52 events played; level started at frame 181".
  std::string Progress() const;

 private:
  Replay replay_;
  size_t next_ = 0;
  std::vector<uint64_t> starts_{0};  // [k]: the frame of the k-th level start; [0] the run's
  uint64_t lastEventFrame_ = 0;
};

class ReplayRecorder {
 public:
  ReplayRecorder(std::string scene, std::string mode);

  // Notes what the frame's pointer did and the level starts and outcome the game
  // reported in it. The recording ends with the first outcome.
  void AfterFrame(uint64_t frame, const PointerSample& pointer);
  // The replay of everything recorded; lastFrame is the last frame that ran.
  Replay Finish(uint64_t lastFrame) const;

 private:
  Replay replay_;
  std::vector<uint64_t> starts_{0};
  uint64_t lastEventFrame_ = 0;
  bool ended_ = false;
  uint64_t endFrame_ = 0;
};

// The verdict of a replay run: did it reach the outcome it expects? A replay that
// expects "none" must also have played all of its events.
struct Verdict {
  bool passed = false;
  std::string message;  // one line
};
Verdict Judge(const ReplayPlayer& player, const std::string& file, uint64_t lastFrame);

}  // namespace app
