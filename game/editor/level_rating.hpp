#pragma once
// How hard a player's level is: the share of a fixed sample of strokes a player might
// draw that finish it, as the stroke search measures the shipped levels, and the word a
// tile shows for it. The sample is played by the game's own executable in child
// processes, so it is measured where a child process can run (the desktop); the app
// installs the rater, and without one no level is rated.
#include <memory>
#include <string>

namespace game {

struct LevelRating {
  int candidates = 0;
  int wins = 0;
  double rate() const { return candidates > 0 ? static_cast<double>(wins) / candidates : 0; }
};

// "Easy", "Medium", "Hard" or "Very hard", in the bands the shipped levels' solve rates
// fall in (docs/levels/search.md): 4% and more, 1% to 4%, below 1%, and none of the sample.
const char* DifficultyOf(const LevelRating& rating);

// Rates stored levels in the background, one at a time; the rating is stored beside the
// level, keyed by the hash of the level it measured.
class LevelRater {
 public:
  virtual ~LevelRater() = default;
  // Starts rating the stored level; false while another is being rated or none can start.
  virtual bool Start(const std::string& name) = 0;
  // Whether a rating runs; a finished one is noticed here.
  virtual bool Running() = 0;
};
void SetLevelRater(std::shared_ptr<LevelRater> rater);
LevelRater* CurrentLevelRater();

}  // namespace game
