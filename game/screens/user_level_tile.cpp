#include "game/screens/user_level_tile.hpp"

namespace game {

void UserLevelTile::Describe(engine::TypeBuilder<UserLevelTile>& t) {
  t.Field("nameText", &UserLevelTile::nameText)
      .Field("proofText", &UserLevelTile::proofText)
      .Field("difficultyText", &UserLevelTile::difficultyText)
      .Field("thumbnail", &UserLevelTile::thumbnail)
      .Field("completedIconGO", &UserLevelTile::completedIconGO)
      .Field("bestStar", &UserLevelTile::bestStar);
}

namespace {
const engine::Color kProvenColor{0.153f, 0.702f, 0.416f, 1};  // the goal's green
const engine::Color kUnprovenColor{0.541f, 0.565f, 0.600f, 1};

// Easy green, medium orange, hard red, very hard violet: the line palette's.
engine::Color DifficultyColor(const LevelRating& r) {
  const std::string word = DifficultyOf(r);
  if (word == "Easy") return {0.184f, 0.620f, 0.267f, 1};  // #2F9E44
  if (word == "Medium") return {0.941f, 0.549f, 0.0f, 1};  // #F08C00
  if (word == "Hard") return {0.878f, 0.192f, 0.192f, 1};  // #E03131
  return {0.439f, 0.282f, 0.910f, 1};                      // #7048E8
}

// The name on one line of the tile: a long one ends in an ellipsis (whole characters).
std::string OneLine(const std::string& name) {
  constexpr size_t kMostShown = 11;
  size_t characters = 0, cut = name.size();
  for (size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;
    if (++characters == kMostShown) cut = i;
  }
  return characters <= kMostShown ? name : name.substr(0, cut) + "…";
}
}  // namespace

void UserLevelTile::Show(const LevelEntry& level, PlayMode mode) {
  if (nameText.alive()) nameText->text = OneLine(level.name);
  if (proofText.alive()) {
    proofText->text = level.proven ? kProven : kUnproven;
    proofText->color = level.proven ? kProvenColor : kUnprovenColor;
  }
  if (difficultyText.alive()) {
    difficultyText->text = level.rating ? DifficultyOf(*level.rating) : "";
    if (level.rating) difficultyText->color = DifficultyColor(*level.rating);
  }
  if (thumbnail.alive() && (level.name != shown_ || level.modified != drawn_))
    thumbnail->ShowScene(level.scene);
  shown_ = level.name;
  drawn_ = level.modified;
  if (completedIconGO.alive() && completedIconGO->activeSelf() != level.completed)
    completedIconGO->SetActive(level.completed);
  // As a shipped tile: stars only for a completed level in the countdown mode.
  const int lit = level.completed && mode == PlayMode::COUNTDOWN ? level.bestStars + 1 : 0;
  for (int i = 0; i < static_cast<int>(bestStar.size()); ++i)
    if (bestStar[i].alive() && bestStar[i]->sceneObject()->activeSelf() != (i < lit))
      bestStar[i]->sceneObject()->SetActive(i < lit);
}

}  // namespace game
