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
  // The time step the recording gave the coming frame; `otherwise` where it gave none
  // (a frame that lasted 1/60 s, or a version 1 file).
  float FrameTime(uint64_t frame, float otherwise);
  // Notes the level starts the game reported in the frame that just ran.
  void AfterFrame(uint64_t frame);
  // Every event played and the settle frames after the last one run.
  bool done(uint64_t frame) const;
  // Whether the run can stop after this frame: a version 1 replay stops at the first
  // outcome, a whole session only when it is done.
  bool over(uint64_t frame) const;

  const Replay& replay() const { return replay_; }
  size_t played() const { return next_; }
  // Where the replay stood, for messages: "40 of 52 events played; level started at frame 181".
  std::string Progress() const;

 private:
  // The run's frame counted from start k; false while that start has not come.
  bool Due(int levelStart, uint64_t frame, uint64_t& at) const;
  Replay replay_;
  size_t next_ = 0;
  size_t run_ = 0;                   // the frame time run in use or next
  std::vector<uint64_t> starts_{0};  // [k]: the frame of the k-th level start; [0] the run's
  uint64_t lastEventFrame_ = 0;
};

class ReplayRecorder {
 public:
  // A recording of the run from its start; or, with a first frame, of a session that
  // begins after that frame of the run (test play in the game), counted as if the run
  // had begun there.
  ReplayRecorder(std::string scene, std::string mode, uint64_t afterFrame = 0);

  // The screen size of the session, for a player that wants the same pixels.
  void SetScreen(int width, int height);
  // Notes what the frame's pointer did, the time step it ran with, and the level starts
  // and outcomes the game reported in it. The whole session is recorded.
  void AfterFrame(uint64_t frame, const PointerSample& pointer,
                  float seconds = ReplayFile::kDefaultFrameTime);
  // The replay of the session up to its last outcome (all of it when none came);
  // lastFrame is the last frame that ran.
  Replay Finish(uint64_t lastFrame) const;

 private:
  Replay replay_;
  std::vector<uint64_t> starts_{0};
  std::vector<uint64_t> eventFrames_;  // the frame each event came in
  std::vector<uint64_t> timeFrames_;   // the frame each frame time run begins in
  uint64_t lastTimeFrame_ = 0;         // the last frame whose time step was kept
  int outcomes_ = 0;
  uint64_t base_ = 0;   // the run's frame the session begins after
  int startsBase_ = 0;  // level starts reported before the session

  engine::PlayOutcome last_ = engine::PlayOutcome::NONE;
  uint64_t lastOutcomeFrame_ = 0;
};

// The verdict of a replay run: did it reach the outcome it expects? A replay that
// expects "none" must also have played all of its events. A whole session played in the
// mode it was recorded in must also reach its last outcome in the frame it did then
// (exactFrame).
struct Verdict {
  bool passed = false;
  std::string message;  // one line
};
Verdict Judge(const ReplayPlayer& player, const std::string& file, uint64_t lastFrame,
              bool exactFrame = false);

}  // namespace app
