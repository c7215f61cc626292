#include "app/replay.hpp"

#include <fmt/format.h>

#include "engine/platform/replay_outcome.hpp"

namespace app {

using engine::PlayOutcome;
using engine::ReplayOutcome;

namespace {
// Level starts the game reported since the last look, each anchored at this frame.
void CatchUpStarts(std::vector<uint64_t>& starts, uint64_t frame) {
  while (static_cast<int>(starts.size()) <= ReplayOutcome::levelStarts()) starts.push_back(frame);
}
}  // namespace

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

void ReplayPlayer::BeforeFrame(uint64_t frame, InputBridge& input, engine::Runtime& runtime) {
  while (next_ < replay_.events.size()) {
    const ReplayEvent& e = replay_.events[next_];
    if (e.levelStart >= static_cast<int>(starts_.size())) break;  // its level has not started yet
    uint64_t due = starts_[static_cast<size_t>(e.levelStart)] + 1 + e.frame;
    if (due > frame) break;
    input.Inject(runtime, e.action, {e.x, e.y});
    lastEventFrame_ = frame;
    ++next_;
  }
}

void ReplayPlayer::AfterFrame(uint64_t frame) {
  CatchUpStarts(starts_, frame);
}

bool ReplayPlayer::done(uint64_t frame) const {
  if (next_ < replay_.events.size()) return false;
  return frame >= lastEventFrame_ + replay_.settle;
}

std::string ReplayPlayer::Progress() const {
  std::string s = fmt::format("{} of {} events played", next_, replay_.events.size());
  if (starts_.size() > 1) {
    s += fmt::format("; level started at frame {}", starts_[1]);
    for (size_t i = 2; i < starts_.size(); ++i) s += fmt::format(", {}", starts_[i]);
  } else {
    s += "; no level start reported";
  }
  return s;
}

ReplayRecorder::ReplayRecorder(std::string scene, std::string mode) {
  replay_.scene = std::move(scene);
  replay_.mode = std::move(mode);
}

void ReplayRecorder::AfterFrame(uint64_t frame, const PointerSample& pointer) {
  if (ended_) return;
  // Events of this frame count from the start that was current when it began.
  int start = static_cast<int>(starts_.size()) - 1;
  for (PointerAction action : EventsOf(pointer)) {
    ReplayEvent e;
    e.levelStart = start;
    e.frame = frame - 1 - starts_.back();
    e.action = action;
    e.x = pointer.world.x;
    e.y = pointer.world.y;
    replay_.events.push_back(e);
    lastEventFrame_ = frame;
  }
  CatchUpStarts(starts_, frame);
  if (ReplayOutcome::reached() != PlayOutcome::NONE) {
    ended_ = true;
    endFrame_ = frame;
    replay_.outcome = ReplayOutcome::reached();
  }
}

Replay ReplayRecorder::Finish(uint64_t lastFrame) const {
  Replay r = replay_;
  uint64_t end = ended_ ? endFrame_ : lastFrame;
  r.settle = end > lastEventFrame_ ? end - lastEventFrame_ : 0;
  return r;
}

Verdict Judge(const ReplayPlayer& player, const std::string& file, uint64_t lastFrame) {
  const Replay& r = player.replay();
  PlayOutcome reached = ReplayOutcome::reached();
  bool allPlayed = player.played() == r.events.size();
  Verdict v;
  v.passed = reached == r.outcome && (r.outcome != PlayOutcome::NONE || allPlayed);
  std::string got =
      reached == PlayOutcome::NONE
          ? fmt::format("reached nothing by frame {}", lastFrame)
          : fmt::format("reached \"{}\" at frame {}", engine::PlayOutcomeName(reached),
                        ReplayOutcome::reachedFrame());
  if (v.passed)
    v.message = fmt::format("replay {}: {} as expected ({})", file, got, player.Progress());
  else
    v.message = fmt::format("replay {}: expected \"{}\", {} ({})", file,
                            engine::PlayOutcomeName(r.outcome), got, player.Progress());
  return v;
}

}  // namespace app
