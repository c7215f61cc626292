#include "game/screens/star_needs.hpp"

namespace game {

std::string StarNeeds::Need(int index, const std::vector<int>& starLevel) {
  const int at = index - 1;  // the first star needs a finish in time, nothing more
  const int seconds = at >= 0 && at < static_cast<int>(starLevel.size()) ? starLevel[at] : 0;
  if (seconds <= 0) return "in time";
  return std::to_string(seconds) + " s left";
}

void StarNeeds::OnEnable() {
  if (!timeWindow.alive()) return;
  for (size_t i = 0; i < labels.size(); ++i)
    if (labels[i].alive()) labels[i]->text = Need(static_cast<int>(i), timeWindow->starLevel);
}

}  // namespace game
