#pragma once
// Replaying a level's proof in the running game, for the game's proof runs (where no
// checker can replay it in a process of its own: the page). The level is opened afresh as
// a run's first scene and its proof played into the input frame by frame, as a headless
// replay plays it, as fast as the frames go: nothing is drawn (the window keeps its last
// picture) or heard, no advert shows, the settings store is a fresh one in memory for the
// run (so neither the player's progress nor settings are read or written), the window's
// bound on fixed steps per frame is lifted. Then all of that is put back and the game has the
// verdict.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/input_bridge.hpp"
#include "app/replay.hpp"
#include "game/editor/proof_run.hpp"

namespace engine {
class Runtime;
class SettingsStore;
}  // namespace engine

namespace app {

// A proof must end with the level finished and be at most ten minutes of play; the
// replay it holds, or why not.
std::optional<Replay> ReadProof(const engine::Json& proof, std::string& why);

class ProofReplay {
 public:
  // Takes the game's proof runs while it lives.
  ProofReplay();
  ~ProofReplay();
  ProofReplay(const ProofReplay&) = delete;
  ProofReplay& operator=(const ProofReplay&) = delete;

  // A run waits or goes on: the run loop gives its turns to Slice.
  bool busy() const { return waiting_.has_value() || run_.has_value(); }
  // Runs the replay's frames (at least one) until `budget` of wall time has gone or the
  // replay is over, when the game gets the verdict. Returns the frames run.
  uint64_t Slice(engine::Runtime& runtime, std::chrono::microseconds budget);

 private:
  struct Run {
    ReplayPlayer player;
    InputBridge input;
    uint64_t base = 0;   // the run's frame the level opened after
    uint64_t limit = 0;  // frames after which it has not finished in time
    std::shared_ptr<engine::SettingsStore> settings;
    bool muted = false;
    bool adverts = false;
    int maxFixedSteps = 0;
  };
  void Begin(engine::Runtime& runtime);
  void End(engine::Runtime& runtime, bool proven, const std::string& why);

  std::optional<game::ProofRun::Job> waiting_;
  std::optional<Run> run_;
};

}  // namespace app
