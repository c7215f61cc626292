/*
 * Replays a stored level's proof inside the running game and files the outcome. Start copies the
 * class-wide play state, sets the mode the replay asks for and hands the job to the installed
 * runner. The runner reports back through Finish, which restores that state, tries to keep a
 * winning proof and loads the menu scene. The pending run and the last verdict sit in
 * function-local statics, one slot each, so a second Start is refused until Finish has emptied the
 * first.
 */
#include "game/editor/proof_run.hpp"

#include <optional>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/persistent_storage.hpp"
#include "game/editor/level_store.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/game_manager.hpp"

namespace game {

namespace {

// The game's class-wide play state a level run changes, as it stood before the replay.
struct PlayStateBefore {
  PlayMode mode = PlayMode::CLASSIC;
  int playingLevel = 1;
  std::string playingUserLevel;
  int remainTime = 0;
  std::function<void()> leaveUserLevel;
};

struct RunningJob {
  ProofRun::Job job;
  PlayStateBefore before;
};

ProofRun::Runner& ProofRunner() {
  static ProofRun::Runner runner;
  return runner;
}

std::optional<RunningJob>& RunningProof() {
  static std::optional<RunningJob> run;
  return run;
}

std::optional<ProofRun::Verdict>& LastVerdict() {
  static std::optional<ProofRun::Verdict> verdict;
  return verdict;
}

}  // namespace

void ProofRun::SetRunner(Runner runner) {
  ProofRunner() = std::move(runner);
}

bool ProofRun::available() {
  return static_cast<bool>(ProofRunner());
}

bool ProofRun::running() {
  return RunningProof().has_value();
}

bool ProofRun::Start(const std::string& name, const engine::Json& proof) {
  if (!ProofRunner() || RunningProof()) return false;
  RunningJob run;
  run.job = {name, LevelStore::SceneName(name), proof};
  // SaveProof in Finish accepts only a replay that names this level's scene, so the name is set
  // here whatever the proof said.
  run.job.proof["scene"] = run.job.scene;
  GameManager::EnsureInstance();
  // With no live instance the saved mode stays CLASSIC, and that is what Finish then sets.
  if (GameManager::instance.alive()) run.before.mode = GameManager::instance->playMode;
  run.before.playingLevel = GameManager::playingLevel;
  run.before.playingUserLevel = GameManager::playingUserLevel;
  run.before.remainTime = GameManager::remainTime;
  run.before.leaveUserLevel = PlayingPanel::leaveUserLevel;
  // Anything but "countdown", a missing mode included, replays as classic.
  const auto mode = proof.find("mode");
  GameManager::SetPlayMode(mode != proof.end() && *mode == "countdown" ? PlayMode::COUNTDOWN
                                                                       : PlayMode::CLASSIC);
  // Filled before the runner is called: the job it receives is a reference into this slot, and
  // Finish does nothing while the slot is empty.
  RunningProof() = std::move(run);
  if (ProofRunner()(RunningProof()->job)) return true;
  // A refusal takes the normal way out, so the play state is restored, an unproven verdict is left
  // and the menu loads although Start returns false.
  Finish(false, "it cannot be replayed now");
  return false;
}

void ProofRun::Finish(bool proven, const std::string& why) {
  if (!RunningProof()) return;
  // The run is moved out and the slot emptied first, so running() is already false during the
  // steps below.
  RunningJob run = std::move(*RunningProof());
  RunningProof().reset();
  GameManager::SetPlayMode(run.before.mode);
  GameManager::playingLevel = run.before.playingLevel;
  GameManager::playingUserLevel = run.before.playingUserLevel;
  GameManager::remainTime = run.before.remainTime;
  PlayingPanel::leaveUserLevel = std::move(run.before.leaveUserLevel);

  const std::string& name = run.job.name;
  std::string error;
  // A winning proof that cannot be saved turns the verdict to unproven, since the store would not
  // show the level as proven.
  if (proven && !LevelStore::Current().SaveProof(name, run.job.proof, error)) {
    engine::Log::Warning("the proof of " + engine::Quoted(name) + " could not be kept: " + error);
    proven = false;
  }
  if (!proven && !why.empty())
    engine::Log::Info("the proof of " + engine::Quoted(name) + " does not finish it: " + why);
  LastVerdict() = Verdict{name, proven};
  engine::FlushPersistentStorage();
  // Both fields are set before the menu scene is requested, so they are in place when it opens.
  MenuPanel::reopenUserLevels = true;
  MenuPanel::lastUserLevel = name;
  engine::Scenes::LoadScene("MenuScene");
}

std::optional<ProofRun::Verdict> ProofRun::TakeVerdict() {
  return std::exchange(LastVerdict(), std::nullopt);
}

void ProofRun::ResetForTests() {
  RunningProof().reset();
  LastVerdict().reset();
}

}  // namespace game
