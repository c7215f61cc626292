#include "game/screens/user_level_tile.hpp"

namespace game {

void UserLevelTile::Describe(engine::TypeBuilder<UserLevelTile>& t) {
  t.Field("nameText", &UserLevelTile::nameText)
      .Field("proofText", &UserLevelTile::proofText)
      .Field("thumbnail", &UserLevelTile::thumbnail)
      .Field("completedIconGO", &UserLevelTile::completedIconGO)
      .Field("bestStar", &UserLevelTile::bestStar);
}

namespace {
const engine::Color kProvenColor{0.153f, 0.702f, 0.416f, 1};  // the goal's green
const engine::Color kUnprovenColor{0.541f, 0.565f, 0.600f, 1};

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
