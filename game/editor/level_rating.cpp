/*
 * Maps a measured win rate to its word and holds the one rater the whole process shares.
 */
#include "game/editor/level_rating.hpp"

namespace game {

namespace {
std::shared_ptr<LevelRater>& Rater() {
  static std::shared_ptr<LevelRater> rater;
  return rater;
}
}  // namespace

const char* DifficultyOf(const LevelRating& rating) {
  const double r = rating.rate();
  // No wins decides alone; 1 win of 100 is 0.01, already Medium.
  if (rating.wins == 0) return "Very hard";
  if (r < 0.01) return "Hard";
  if (r < 0.04) return "Medium";
  return "Easy";
}

void SetLevelRater(std::shared_ptr<LevelRater> rater) {
  Rater() = std::move(rater);
}

LevelRater* CurrentLevelRater() {
  return Rater().get();
}

}  // namespace game
