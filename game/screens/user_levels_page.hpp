#pragma once
// "My levels", the level select's page of the player's own levels: a "new level" tile and
// one tile per stored level, in pages of a grid; a chosen level's window (play, edit,
// rename, duplicate, delete with a confirmation, export); the shared level files that
// arrive (dropped on the window, or chosen in the page's file chooser) imported with the
// same strict reader as the command line, asking before one replaces a level of the same
// name; and one line that says what the last of these did (where an export was written).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/level_store.hpp"
#include "game/screens/on_screen_keyboard.hpp"
#include "game/screens/user_level_tile.hpp"

namespace game {

class UserLevelsPage : public engine::Component {
  SCRIBBALL_TYPE(UserLevelsPage)

 public:
  static void Describe(engine::TypeBuilder<UserLevelsPage>& t);

  // ---- layout ------------------------------------------------------------------------
  engine::Ref<engine::SceneObject> tileContainer;
  engine::Ref<engine::SceneObject> tileTemplate;  // an inactive UserLevelTile, cloned per level
  engine::Ref<engine::SceneObject> newTile;       // the "new level" tile, first of the grid
  int columns = 3;
  int rows = 2;
  engine::Vector2 cellSize{306, 648};
  engine::Ref<engine::SceneObject> levelWindow;  // the chosen level's actions
  engine::Ref<engine::Text> levelWindowTitle;
  engine::Ref<engine::SceneObject> deleteWindow;  // "Delete ...?"
  engine::Ref<engine::Text> deleteWindowText;
  engine::Ref<engine::SceneObject> renameWindow;  // the name being typed
  engine::Ref<engine::Text> renameField;
  engine::Ref<OnScreenKeyboard> renameKeyboard;   // shown where there is nothing to type on
  engine::Ref<engine::SceneObject> importWindow;  // a file whose level has the name of one here
  engine::Ref<engine::Text> importWindowText;
  engine::Ref<engine::Text> notice;               // what the last action did
  engine::Ref<engine::SceneObject> importButton;  // the file chooser, where there is one

  // What the line says while there is nothing else to say, where files are dropped.
  static constexpr const char* kDropHint = "Drop a level file on the window to import it.";

  // ---- control handlers (bound in the layout) -----------------------------------------
  void ButtonNewLevel();
  void ButtonTile(int slot);
  void ButtonPlay();
  void ButtonEdit();
  void ButtonRename();
  void ButtonRenameDone();
  void ButtonDuplicate();
  void ButtonDelete();
  void ButtonDeleteConfirmed();
  void ButtonExport();
  void ButtonImport();
  void ButtonReplace();
  void ButtonKeepBoth();
  void ButtonCloseWindow();  // closes whichever window is open

  // Opens the editor on a level ("" for a new one). The editor's own entry, kept in one place.
  static void OpenEditor(const std::string& name);

  // Reads the level list again and lays out page `page` of the page's own pages.
  void Refresh();
  void ShowPage(int page);
  int pageCount() const;
  int page() const { return page_; }
  // The page on which a level's tile is (empty: the newest level's), 0 when it is not here.
  int PageOf(const std::string& name) const;
  // A shared level file handed to the game: imported, or a question first.
  void ImportFile(const std::string& path);
  // Whether one of the page's windows is open (the back key closes it first).
  bool windowOpen() const;
  const std::vector<LevelEntry>& levels() const { return levels_; }
  const std::string& chosen() const { return chosen_; }

  void Awake() override;
  void Update() override;

 private:
  void Say(const std::string& line);
  void CloseWindows();
  void Import(bool replace);
  UserLevelTile* TileFor(size_t index);

  std::vector<LevelEntry> levels_;
  std::vector<engine::Ref<UserLevelTile>> tiles_;
  std::string chosen_;
  int page_ = 0;
  // The file waiting on the question, its text and the level of that name.
  std::string pendingText_, pendingShown_, pendingName_;
  // The import starts the frame after its "Checking..." line is shown: its proof's replay
  // takes a moment.
  bool importQueued_ = false, replaceQueued_ = false;
  // A proven level not yet rated is rated in the background; the page looks now and then
  // whether it is done.
  void RateNext();
  bool rating_ = false;
  int ratingCheck_ = 0;
};

}  // namespace game
