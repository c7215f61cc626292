#pragma once
// A little state shared across the game, class-wide only.

namespace game {

struct StaticData {
  // 1 while the pointer rests over a no-drawing area, else 0.
  static int TouchInArea;
  // Read by the area probes; nothing in the game sets it.
  static bool LevelCompleted;

  static void ResetForTests() {
    TouchInArea = 0;
    LevelCompleted = false;
  }
};

}  // namespace game
