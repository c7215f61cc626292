/*
 * Plays a recorded session back into the input and records a new one, both counting frames from
 * the latest level start instead of from the run's. The player takes BeforeFrame, FrameTime and
 * AfterFrame around each frame, in that order and with rising frame numbers; the recorder takes
 * AfterFrame, and Finish cuts its recording at the last outcome. Each keeps a list of start
 * frames, filled from the counter in ReplayOutcome, and Judge compares what that class holds with
 * what the replay expects.
 */
#include "app/replay.hpp"

#include <fmt/format.h>

#include <algorithm>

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

// With a level start in frame 180, an event numbered 5 is due in frame 186. Number 0 of the run's
// start, which is frame 0, is due in frame 1.
bool ReplayPlayer::Due(int levelStart, uint64_t frame, uint64_t& at) const {
  if (levelStart >= static_cast<int>(starts_.size())) return false;
  at = starts_[static_cast<size_t>(levelStart)] + 1 + frame;
  return true;
}

void ReplayPlayer::BeforeFrame(uint64_t frame, InputBridge& input, engine::Runtime& runtime) {
  while (next_ < replay_.events.size()) {
    const ReplayEvent& e = replay_.events[next_];
    uint64_t due = 0;
    // Events play strictly in order: one whose level start has not come holds back those after it.
    // Several may be due in one frame, and a late one is still played.
    if (!Due(e.levelStart, e.frame, due) || due > frame) break;
    input.Inject(runtime, e.action, {e.x, e.y});
    lastEventFrame_ = frame;
    ++next_;
  }
}

float ReplayPlayer::FrameTime(uint64_t frame, float otherwise) {
  const std::vector<FrameTimeRun>& runs = replay_.frameTimes;
  while (run_ < runs.size()) {
    const FrameTimeRun& run = runs[run_];
    uint64_t first = 0;
    // A run starting at frame 10 with three times covers 10 to 12; at 13 the loop moves to the
    // next run. It never goes back.
    if (!Due(run.levelStart, run.frame, first) || frame < first) return otherwise;
    if (frame - first < run.seconds.size()) return run.seconds[frame - first];
    ++run_;
  }
  return otherwise;
}

void ReplayPlayer::AfterFrame(uint64_t frame) {
  CatchUpStarts(starts_, frame);
}

bool ReplayPlayer::done(uint64_t frame) const {
  if (next_ < replay_.events.size()) return false;
  // With the last event played in frame 300 and a settle of 60, the replay is done from frame 360
  // on.
  return frame >= lastEventFrame_ + replay_.settle;
}

bool ReplayPlayer::over(uint64_t frame) const {
  if (!replay_.wholeSession() && ReplayOutcome::reached() != PlayOutcome::NONE) return true;
  return done(frame);
}

std::string ReplayPlayer::Progress() const {
  std::string s = fmt::format("{} of {} events played", next_, replay_.events.size());
  // The first entry is the run's own start, so only a second one means the game reported a level.
  if (starts_.size() > 1) {
    s += fmt::format("; level started at frame {}", starts_[1]);
    for (size_t i = 2; i < starts_.size(); ++i) s += fmt::format(", {}", starts_[i]);
  } else {
    s += "; no level start reported";
  }
  return s;
}

ReplayRecorder::ReplayRecorder(std::string scene, std::string mode, uint64_t afterFrame)
    : outcomes_(ReplayOutcome::outcomes()),
      base_(afterFrame),
      startsBase_(ReplayOutcome::levelStarts()) {
  replay_.scene = std::move(scene);
  replay_.mode = std::move(mode);
}

void ReplayRecorder::SetScreen(int width, int height) {
  replay_.screenWidth = width;
  replay_.screenHeight = height;
}

void ReplayRecorder::AfterFrame(uint64_t runFrame, const PointerSample& pointer, float seconds) {
  if (runFrame <= base_) return;
  const uint64_t frame = runFrame - base_;
  // Events and the time step of this frame count from the start that was current when
  // it began.
  int start = static_cast<int>(starts_.size()) - 1;
  // The inverse of Due: frame 186 after a start in frame 180 gives 186 - 1 - 180 = 5.
  uint64_t counted = frame - 1 - starts_.back();
  for (PointerAction action : EventsOf(pointer)) {
    ReplayEvent e;
    e.levelStart = start;
    e.frame = counted;
    e.action = action;
    e.x = pointer.world.x;
    e.y = pointer.world.y;
    replay_.events.push_back(e);
    eventFrames_.push_back(frame);
  }
  if (seconds != ReplayFile::kDefaultFrameTime) {
    std::vector<FrameTimeRun>& runs = replay_.frameTimes;
    // Frames of the default length are not stored, so a gap opens a new run, and so does a new
    // level start, because a run counts from a single start.
    if (runs.empty() || lastTimeFrame_ + 1 != frame || runs.back().levelStart != start) {
      runs.push_back({start, counted, {}});
      timeFrames_.push_back(frame);
    }
    runs.back().seconds.push_back(seconds);
    lastTimeFrame_ = frame;
  }
  // Comes after the events are noted: a start reported in this frame counts from the next one.
  // Starts from before the session are subtracted.
  while (static_cast<int>(starts_.size()) <= ReplayOutcome::levelStarts() - startsBase_)
    starts_.push_back(frame);
  if (ReplayOutcome::outcomes() != outcomes_) {
    outcomes_ = ReplayOutcome::outcomes();
    last_ = ReplayOutcome::last();
    lastOutcomeFrame_ = frame;
  }
}

Replay ReplayRecorder::Finish(uint64_t lastRunFrame) const {
  const uint64_t lastFrame = lastRunFrame > base_ ? lastRunFrame - base_ : 0;
  // Works on a copy, so the recording itself stays whole.
  Replay r = replay_;
  // What came after the last outcome changed nothing it could be judged by.
  uint64_t end = last_ != PlayOutcome::NONE ? lastOutcomeFrame_ : lastFrame;
  size_t events = 0;
  while (events < eventFrames_.size() && eventFrames_[events] <= end) ++events;
  r.events.resize(events);
  size_t runs = 0;
  while (runs < timeFrames_.size() && timeFrames_[runs] <= end) ++runs;
  r.frameTimes.resize(runs);
  if (runs > 0) {
    std::vector<float>& last = r.frameTimes.back().seconds;
    // The last run may reach past the end: one beginning at frame 100 with an end of 104 keeps 104
    // - 100 + 1 = 5 times.
    last.resize(std::min<uint64_t>(last.size(), end - timeFrames_[runs - 1] + 1));
  }
  r.outcome = last_;
  r.frames = end;
  uint64_t lastEvent = events ? eventFrames_[events - 1] : 0;
  // An end of 360 after a last event in frame 300 gives 60, the wait done() then asks for.
  r.settle = end > lastEvent ? end - lastEvent : 0;
  return r;
}

Verdict Judge(const ReplayPlayer& player, const std::string& file, uint64_t lastFrame,
              bool exactFrame) {
  const Replay& r = player.replay();
  bool whole = r.wholeSession();
  PlayOutcome reached = whole ? ReplayOutcome::last() : ReplayOutcome::reached();
  uint64_t at = whole ? ReplayOutcome::lastFrame() : ReplayOutcome::reachedFrame();
  bool allPlayed = player.played() == r.events.size();
  // The frame is compared only for an exact check of a whole session that expects an outcome and
  // holds a frame count; otherwise it cannot fail the replay.
  bool frameHolds =
      !exactFrame || !whole || r.outcome == PlayOutcome::NONE || r.frames == 0 || at == r.frames;
  Verdict v;
  // A replay that expects an outcome may pass with events left over, as long as it reached that
  // outcome.
  v.passed = reached == r.outcome && (r.outcome != PlayOutcome::NONE || allPlayed) && frameHolds;
  std::string got =
      reached == PlayOutcome::NONE
          ? fmt::format("reached nothing by frame {}", lastFrame)
          : fmt::format("reached \"{}\" at frame {}", engine::PlayOutcomeName(reached), at);
  std::string expected = fmt::format("\"{}\"", engine::PlayOutcomeName(r.outcome));
  if (!frameHolds) expected += fmt::format(" at frame {}", r.frames);
  if (v.passed)
    v.message = fmt::format("replay {}: {} as expected ({})", file, got, player.Progress());
  else
    v.message =
        fmt::format("replay {}: expected {}, {} ({})", file, expected, got, player.Progress());
  return v;
}

}  // namespace app
