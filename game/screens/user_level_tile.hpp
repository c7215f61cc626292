#pragma once
// One tile of "My levels": the level drawn small, its name, whether it is proven (won by
// its author on the level as it stands), how hard it is once rated, and as the shipped tiles show
// them a check mark once it is completed in the current mode and in the countdown mode its best
// stars. Its click reaches the page's ButtonTile with the tile's slot through the layout's binding.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/level_store.hpp"
#include "game/screens/level_thumbnail.hpp"
#include "game/state/play_mode.hpp"

namespace game {

class UserLevelTile : public engine::Component {
  SCRIBBALL_TYPE(UserLevelTile)

 public:
  static void Describe(engine::TypeBuilder<UserLevelTile>& t);

  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> proofText;
  engine::Ref<engine::Text> difficultyText;  // the rating's word; empty while not rated
  engine::Ref<LevelThumbnail> thumbnail;
  engine::Ref<engine::SceneObject> completedIconGO;
  std::vector<engine::Ref<engine::Image>> bestStar;

  static constexpr const char* kProven = "Proven";
  static constexpr const char* kUnproven = "Not proven yet";

  // Shows the level: its picture (drawn again only when the file changed), name, proof
  // and progress in `mode`.
  void Show(const LevelEntry& level, PlayMode mode);
  const std::string& levelName() const { return shown_; }

 private:
  std::string shown_;
  std::filesystem::file_time_type drawn_{};
};

}  // namespace game
