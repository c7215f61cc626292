#pragma once
// A proof replayed in the running game, where it cannot be replayed in a process of its
// own (the page has none): My levels hands the app an imported level's proof, the app
// replays it over the coming frames, headless and as fast as it can (nothing drawn or
// heard, settings and progress kept apart), and gives the verdict back here. The game's
// class-wide play state is put back as it was, the proof is kept beside the level only
// when it finishes it, and the game returns to My levels on that level's tile, saying so.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/reflection.hpp"
#include "game/state/play_mode.hpp"

namespace game {

class ProofRun {
 public:
  struct Job {
    std::string name;    // the stored level
    std::string scene;   // its scene name (levels/<name>)
    engine::Json proof;  // a replay whose "scene" is that scene
  };
  // The app's side: takes a job and replays it between the coming frames, then calls
  // Finish. False when it cannot take one now.
  using Runner = std::function<bool(const Job& job)>;
  static void SetRunner(Runner runner);
  static bool available();

  // Starts replaying the proof of a stored level; false when no runner takes it.
  static bool Start(const std::string& name, const engine::Json& proof);
  static bool running();
  // The replay's verdict (why: the reason it does not finish the level).
  static void Finish(bool proven, const std::string& why);

  // The last run's verdict, for My levels to say once it opens (taken once).
  struct Verdict {
    std::string name;
    bool proven = false;
  };
  static std::optional<Verdict> TakeVerdict();

  // Test-only: no run, no line.
  static void ResetForTests();
};

}  // namespace game
