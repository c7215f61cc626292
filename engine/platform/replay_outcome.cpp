/*
 * Keeps the run's level starts and outcomes in file-wide variables until Reset clears them. Both
 * outcome reports go through Reach, which updates the latest outcome each time but the first one
 * only once.
 */
#include "engine/platform/replay_outcome.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

namespace {
int starts = 0;
PlayOutcome outcome = PlayOutcome::NONE;
uint64_t outcomeFrame = 0;
PlayOutcome latest = PlayOutcome::NONE;
uint64_t latestFrame = 0;
int count = 0;

// With a game over in frame 120 and a finish in frame 300, reached() stays GAMEOVER at 120, last()
// is FINISHED at 300 and outcomes() is 2. Without a current runtime the frame is recorded as 0.
void Reach(PlayOutcome o) {
  uint64_t frame = Runtime::Current() ? Runtime::Current()->frameCount() : 0;
  ++count;
  latest = o;
  latestFrame = frame;
  if (outcome != PlayOutcome::NONE) return;
  outcome = o;
  outcomeFrame = frame;
}
}  // namespace

const char* PlayOutcomeName(PlayOutcome o) {
  switch (o) {
    case PlayOutcome::NONE:
      return "none";
    case PlayOutcome::FINISHED:
      return "finished";
    case PlayOutcome::GAMEOVER:
      return "gameover";
  }
  return "none";
}

void ReplayOutcome::LevelStarted() {
  ++starts;
}
void ReplayOutcome::LevelFinished() {
  Reach(PlayOutcome::FINISHED);
}
void ReplayOutcome::GameOver() {
  Reach(PlayOutcome::GAMEOVER);
}
int ReplayOutcome::levelStarts() {
  return starts;
}
PlayOutcome ReplayOutcome::reached() {
  return outcome;
}
uint64_t ReplayOutcome::reachedFrame() {
  return outcomeFrame;
}

PlayOutcome ReplayOutcome::last() {
  return latest;
}
uint64_t ReplayOutcome::lastFrame() {
  return latestFrame;
}
int ReplayOutcome::outcomes() {
  return count;
}

void ReplayOutcome::Reset() {
  starts = 0;
  outcome = latest = PlayOutcome::NONE;
  outcomeFrame = latestFrame = 0;
  count = 0;
}

}  // namespace engine
