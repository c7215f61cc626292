/*
 * Turns a request to record one scene into a replay handed to a callback. Start only leaves the
 * request; AfterFrame begins recording once that scene is active, and the first finish formats the
 * recording as JSON and passes it on.
 */
#include "app/proof_recorder.hpp"

#include "app/replay_file.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/render/screen.hpp"

namespace app {

void ProofRecorder::Start(const std::string& scene, const std::string& mode,
                          std::function<void(const engine::Json& replay)> won) {
  recorder_.reset();
  pending_ = Pending{scene, mode};
  won_ = std::move(won);
}

void ProofRecorder::Stop() {
  pending_.reset();
  recorder_.reset();
  won_ = nullptr;
}

void ProofRecorder::AfterFrame(uint64_t frame, const PointerSample& pointer, float seconds) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (pending_ && runtime && runtime->activeSceneName() == pending_->scene) {
    // The scene opened after this frame, as a run's first scene opens before frame 1:
    // the session counts its frames from here.
    recorder_.emplace(pending_->scene, pending_->mode, frame);
    recorder_->SetScreen(engine::Screen::width(), engine::Screen::height());
    // Outcomes reported before the session are in this count, so they cannot end the recording.
    outcomes_ = engine::ReplayOutcome::outcomes();
    pending_.reset();
    return;
  }
  if (!recorder_) return;
  recorder_->AfterFrame(frame, pointer, seconds);
  if (engine::ReplayOutcome::outcomes() == outcomes_) return;
  outcomes_ = engine::ReplayOutcome::outcomes();
  // A game over does not end the recording: a later finish still counts.
  if (engine::ReplayOutcome::last() != engine::PlayOutcome::FINISHED) return;
  engine::Json replay = engine::Json::parse(ReplayFile::Format(recorder_->Finish(frame)));
  // Both members are let go before the call, so a Start made inside it keeps its request.
  auto won = std::move(won_);
  recorder_.reset();
  if (won) won(replay);
}

}  // namespace app
