#pragma once
// What a replay needs to know of the game, without knowing the game: the game's
// level-start, level-finished and game-over reactions report here, and the app's replay
// player and recorder read it after every frame. Class-wide; the app resets it when a
// run begins, tests through Reset().
#include <cstdint>

namespace engine {

enum class PlayOutcome { NONE, FINISHED, GAMEOVER };
const char* PlayOutcomeName(PlayOutcome outcome);  // "none", "finished", "gameover"

class ReplayOutcome {
 public:
  static void LevelStarted();
  static void LevelFinished();
  static void GameOver();

  // How many level starts were reported since the reset.
  static int levelStarts();
  // The first outcome reported since the reset, and the frame it came in.
  static PlayOutcome reached();
  static uint64_t reachedFrame();
  // The latest one (a session goes on after a game over or a finish), its frame, and
  // how many outcomes were reported in all.
  static PlayOutcome last();
  static uint64_t lastFrame();
  static int outcomes();

  static void Reset();
};

}  // namespace engine
