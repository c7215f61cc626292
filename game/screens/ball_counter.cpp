#include "game/screens/ball_counter.hpp"

#include <algorithm>
#include <string>

#include "engine/core/runtime.hpp"
#include "game/state/target_score.hpp"

namespace game {

void BallCounter::Update() {
  // Every Start has run before the first Update, so the goal count is this level's.
  const TargetScore* target = engine::Runtime::Current()->FindObjectOfType<TargetScore>();
  const int goal = target ? target->levelGoal : 1;
  const bool shown = goal > 1;
  if (plate.alive() && plate->activeSelf() != shown) plate->SetActive(shown);
  if (!shown || !label.alive()) return;
  const int home = std::clamp(goal - TargetScore::countdownGoal, 0, goal);
  label->text = std::to_string(home) + "/" + std::to_string(goal);
}

}  // namespace game
