#pragma once
// The recorder of test play: the editor asks for the session of a scene it opens afresh
// (Runtime::LoadSceneAfresh), counted from the frame after the scene opened, and the first finish
// of the level in that session hands the recording back (the proof kept beside the level). The run
// loop gives it every frame.
#include <functional>
#include <optional>
#include <string>

#include "app/input_bridge.hpp"
#include "app/replay.hpp"
#include "game/editor/test_play.hpp"

namespace app {

class ProofRecorder : public game::TestPlay::Recorder {
 public:
  void Start(const std::string& scene, const std::string& mode,
             std::function<void(const engine::Json& replay)> won) override;
  void Stop() override;

  // After each frame of the run.
  void AfterFrame(uint64_t frame, const PointerSample& pointer, float seconds);

 private:
  struct Pending {
    std::string scene, mode;
  };
  std::optional<Pending> pending_;  // asked for, its scene not open yet
  std::optional<ReplayRecorder> recorder_;
  std::function<void(const engine::Json&)> won_;
  int outcomes_ = 0;
};

}  // namespace app
