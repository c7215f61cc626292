#pragma once
// The level select: one tile (`LevelButton`) per level scene present, in pages of a grid
// (four columns), the progress of the chosen mode on every tile, page arrows, and the
// back key to the mode screen. Tiles for levels the layout has no tile for are cloned
// from `buttonTemplate` into `buttonContainer`, so new level scenes appear by themselves.
// After the shipped pages come the pages of "My levels" (`userLevels`), which also take
// the level files dropped on the window.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/screens/level_button.hpp"
#include "game/screens/user_levels_page.hpp"

namespace game {

class MenuPanel : public engine::Component {
  SCRIBBALL_TYPE(MenuPanel)

 public:
  static void Describe(engine::TypeBuilder<MenuPanel>& t);

  engine::Ref<engine::SceneObject> buttonContainer;
  std::vector<engine::Ref<LevelButton>> levelButtons;

  // ---- layout (optional) -----------------------------------------------------------
  engine::Ref<engine::SceneObject> buttonTemplate;  // an inactive tile, cloned per level
  int columns = 4;
  int rows = 5;
  engine::Vector2 cellSize{236, 264};  // tile pitch in canvas units
  engine::Ref<engine::Text> modeTitle;
  engine::Ref<engine::Text> pageText;
  engine::Ref<engine::SceneObject> prevPageButton;
  engine::Ref<engine::SceneObject> nextPageButton;
  // On the shipped pages, a way straight to "My levels" (the last pages, easily missed).
  engine::Ref<engine::SceneObject> myLevelsButton;
  engine::Ref<engine::SceneObject> cheerNote;  // "every level done", after the last level
  engine::Ref<UserLevelsPage> userLevels;      // "My levels", the pages after the shipped ones
  engine::Ref<engine::Text> subtitle;          // says which of the two the page shows

  static constexpr const char* kShippedSubtitle = "Choose a level";
  static constexpr const char* kUserSubtitle = "My levels";

  // Set when the last level's completed window opens; the next level select cheers once.
  static bool cheer;
  // Set when a user level or the editor is left for the level select: it opens on "My
  // levels", on the page of `lastUserLevel`.
  static bool reopenUserLevels;
  static std::string lastUserLevel;

  // ---- control handlers (bound in the layout) ---------------------------------------
  void ButtonLevel(int selectLevel);
  void ButtonMenu();
  void ButtonNextPage();
  void ButtonPrevPage();
  void ButtonMyLevels();

  void Awake() override;
  void Start() override;
  void Update() override;

  int page() const { return page_; }
  int pageCount() const;
  int shippedPageCount() const;
  void ShowPage(int page);

 protected:
  void Init();

 private:
  void AddMissingTiles();

  int page_ = 0;
};

}  // namespace game
