/*
 * Plays a level's recorded proof in the live runtime and reports whether it reached the finish.
 * The runner set in the constructor only stores a job; the next Slice starts it through Begin,
 * which checks the proof, swaps out the runtime's settings and switches, and opens the scene.
 * Slice then runs frames within its time budget until the replay is over, and End puts back what
 * Begin changed before giving the verdict. At most one job is held at a time, waiting or running.
 */
#include "app/proof_replay.hpp"

#include <algorithm>

#include "app/run_loop.hpp"
#include "engine/ads/ads_system.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/storage/settings_store.hpp"

namespace app {

namespace {

// A level is won in far less: a longer proof is refused before it is played.
constexpr uint64_t kMaxProofFrames = 10 * 60 * 60;

// SQLite's name for a database that lives in memory only.
constexpr const char* kInMemory = ":memory:";

}  // namespace

std::optional<Replay> ReadProof(const engine::Json& proof, std::string& why) {
  try {
    Replay replay = ReplayFile::Parse(proof.dump(), "proof");
    if (replay.outcome != engine::PlayOutcome::FINISHED) {
      why = "it does not end with the level finished";
      return std::nullopt;
    }
    uint64_t last = replay.events.empty() ? 0 : replay.events.back().frame;
    // The longer measure counts: a last event at 500 with settle 60 gives 560, but frames of 700
    // makes it 700, against a bound of 36000.
    if (std::max(last + replay.settle, replay.frames) > kMaxProofFrames) {
      why = "it is longer than ten minutes of play";
      return std::nullopt;
    }
    return replay;
  } catch (const engine::LoadError& e) {
    why = e.what();
    return std::nullopt;
  }
}

ProofReplay::ProofReplay() {
  // A second job is refused while one is held. The lambda keeps this object's address, so the
  // destructor must take the runner away.
  game::ProofRun::SetRunner([this](const game::ProofRun::Job& job) {
    if (busy()) return false;
    waiting_ = job;
    return true;
  });
}

ProofReplay::~ProofReplay() {
  game::ProofRun::SetRunner(nullptr);
}

void ProofReplay::Begin(engine::Runtime& runtime) {
  // The job leaves waiting_ first, so busy() is already false when a refused proof is reported.
  game::ProofRun::Job job = std::move(*waiting_);
  waiting_.reset();
  std::string why;
  std::optional<Replay> replay = ReadProof(job.proof, why);
  if (!replay) {
    game::ProofRun::Finish(false, why);
    return;
  }
  // Read before the replay is moved into the player on the next line.
  const uint64_t last = replay->events.empty() ? 0 : replay->events.back().frame;
  Run run{ReplayPlayer(std::move(*replay)), {}, 0, 0, nullptr, false, false, 0};
  run.limit =
      std::max(last + run.player.replay().settle, run.player.replay().frames) + kReplaySlackFrames;
  // The store handed back is kept in the run, for End to swap in again.
  run.settings = runtime.SwapSettings(std::make_shared<engine::SettingsStore>(kInMemory));
  run.maxFixedSteps = runtime.options().maxFixedStepsPerFrame;
  runtime.SetMaxFixedStepsPerFrame(0);
  if (auto* audio = runtime.GetSystem<engine::AudioSystem>()) {
    run.muted = audio->muted();
    audio->SetMuted(true);
  }
  if (auto* ads = runtime.GetSystem<engine::ads::AdsSystem>()) {
    run.adverts = ads->enabled();
    ads->SetEnabled(false);
  }
  if (auto* drawing = runtime.GetSystem<engine::DrawingSystem>()) drawing->SetHeld(true);
  // Must come before the scene opens, or what earlier play reported would count for the proof.
  engine::ReplayOutcome::Reset();
  run_.emplace(std::move(run));
  // Between frames, so it opens at once, as a run's first scene does.
  runtime.LoadSceneAfresh(job.scene);
  // Frames count from here: with a base of 1000, the next frame of the runtime is the proof's
  // frame 1.
  run_->base = runtime.frameCount();
  if (runtime.activeSceneName() != job.scene) End(runtime, false, "the level could not be opened");
}

void ProofReplay::End(engine::Runtime& runtime, bool proven, const std::string& why) {
  // The run is taken out first and Finish comes last, so the game hears the verdict with its state
  // restored and busy() false.
  Run run = std::move(*run_);
  run_.reset();
  runtime.SwapSettings(std::move(run.settings));
  runtime.SetMaxFixedStepsPerFrame(run.maxFixedSteps);
  if (auto* audio = runtime.GetSystem<engine::AudioSystem>()) audio->SetMuted(run.muted);
  if (auto* ads = runtime.GetSystem<engine::ads::AdsSystem>()) ads->SetEnabled(run.adverts);
  if (auto* drawing = runtime.GetSystem<engine::DrawingSystem>()) drawing->SetHeld(false);
  engine::ReplayOutcome::Reset();
  game::ProofRun::Finish(proven, why);
}

uint64_t ProofReplay::Slice(engine::Runtime& runtime, std::chrono::microseconds budget) {
  if (waiting_) Begin(runtime);
  if (!run_) return 0;
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + budget;
  uint64_t ran = 0;
  do {
    Run& run = *run_;
    const uint64_t next = runtime.frameCount() + 1 - run.base;
    run.player.BeforeFrame(next, run.input, runtime);
    runtime.Frame(run.player.FrameTime(next, ReplayFile::kDefaultFrameTime));
    ++ran;
    run.input.TakeSample(runtime);
    const uint64_t frame = runtime.frameCount() - run.base;
    run.player.AfterFrame(frame);
    // Running out of frames or a request to quit goes through Judge too, which decides by what was
    // reached.
    if (run.player.over(frame) || frame >= run.limit || runtime.quitRequested()) {
      Verdict verdict = Judge(run.player, "proof", frame, true);
      End(runtime, verdict.passed, verdict.message);
      // End has emptied run_, so another turn of the loop would have no run to use.
      break;
    }
  } while (Clock::now() < until);
  return ran;
}

}  // namespace app
