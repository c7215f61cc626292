#include "app/proof_recorder.hpp"

#include "app/replay_file.hpp"
#include "engine/core/json_text.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/render/screen.hpp"

namespace app {

void ProofRecorder::Start(const std::string& scene, const std::string& mode,
                          std::function<void(const engine::Json& replay)> won) {
  recorder_.reset();
  request_ = Request{scene, mode, std::move(won)};
}

void ProofRecorder::Stop() {
  request_.reset();
  recorder_.reset();
  won_ = nullptr;
}

void ProofRecorder::AfterFrame(uint64_t frame, const PointerSample& pointer, float seconds) {
  if (request_) {
    // Asked for in this frame: the scene opens in the next, the session's first.
    recorder_.emplace(request_->scene, request_->mode, frame);
    recorder_->SetScreen(engine::Screen::width(), engine::Screen::height());
    won_ = std::move(request_->won);
    outcomes_ = engine::ReplayOutcome::outcomes();
    request_.reset();
    return;
  }
  if (!recorder_) return;
  recorder_->AfterFrame(frame, pointer, seconds);
  if (engine::ReplayOutcome::outcomes() == outcomes_) return;
  outcomes_ = engine::ReplayOutcome::outcomes();
  if (engine::ReplayOutcome::last() != engine::PlayOutcome::FINISHED) return;
  engine::Json replay = engine::Json::parse(ReplayFile::Format(recorder_->Finish(frame)));
  auto won = std::move(won_);
  recorder_.reset();
  if (won) won(replay);
}

}  // namespace app
