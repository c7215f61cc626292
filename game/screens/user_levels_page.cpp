/*
 * Lists the player's own levels as pages of tiles and carries out what is asked of the chosen one.
 * A tile press records the level's name; the window buttons act on that name through the level
 * store and report in the notice line. An import has two stages: the file is checked and held as
 * pending text, then a queued flag lets Update store it, after the player has settled any name
 * clash. Update also polls the background rating and feeds typed text to the rename field. Pages
 * are worked out from the list as last read, so Refresh comes before them.
 */
#include "game/screens/user_levels_page.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/persistent_storage.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/storage/file_replace.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/editor/proof_run.hpp"
#include "game/editor/shared_level.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/game_manager.hpp"

namespace fs = std::filesystem;

namespace game {

void UserLevelsPage::Describe(engine::TypeBuilder<UserLevelsPage>& t) {
  t.Field("tileContainer", &UserLevelsPage::tileContainer)
      .Field("tileTemplate", &UserLevelsPage::tileTemplate)
      .Field("newTile", &UserLevelsPage::newTile)
      .Field("columns", &UserLevelsPage::columns)
      .Field("rows", &UserLevelsPage::rows)
      .Field("cellSize", &UserLevelsPage::cellSize)
      .Field("levelWindow", &UserLevelsPage::levelWindow)
      .Field("levelWindowTitle", &UserLevelsPage::levelWindowTitle)
      .Field("deleteWindow", &UserLevelsPage::deleteWindow)
      .Field("deleteWindowText", &UserLevelsPage::deleteWindowText)
      .Field("renameWindow", &UserLevelsPage::renameWindow)
      .Field("renameField", &UserLevelsPage::renameField)
      .Field("renameKeyboard", &UserLevelsPage::renameKeyboard)
      .Field("importWindow", &UserLevelsPage::importWindow)
      .Field("importWindowText", &UserLevelsPage::importWindowText)
      .Field("notice", &UserLevelsPage::notice)
      .Field("importButton", &UserLevelsPage::importButton)
      .Method("ButtonNewLevel", &UserLevelsPage::ButtonNewLevel)
      .Method("ButtonTile", &UserLevelsPage::ButtonTile)
      .Method("ButtonPlay", &UserLevelsPage::ButtonPlay)
      .Method("ButtonEdit", &UserLevelsPage::ButtonEdit)
      .Method("ButtonRename", &UserLevelsPage::ButtonRename)
      .Method("ButtonRenameDone", &UserLevelsPage::ButtonRenameDone)
      .Method("ButtonDuplicate", &UserLevelsPage::ButtonDuplicate)
      .Method("ButtonDelete", &UserLevelsPage::ButtonDelete)
      .Method("ButtonDeleteConfirmed", &UserLevelsPage::ButtonDeleteConfirmed)
      .Method("ButtonExport", &UserLevelsPage::ButtonExport)
      .Method("ButtonImport", &UserLevelsPage::ButtonImport)
      .Method("ButtonReplace", &UserLevelsPage::ButtonReplace)
      .Method("ButtonKeepBoth", &UserLevelsPage::ButtonKeepBoth)
      .Method("ButtonCloseWindow", &UserLevelsPage::ButtonCloseWindow);
}

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o.alive() && o->activeSelf() != shown) o->SetActive(shown);
}

// Without a game manager the tiles are shown as in the classic mode, so without stars.
PlayMode Mode() {
  return GameManager::instance.alive() ? GameManager::instance->playMode : PlayMode::CLASSIC;
}

std::string Quoted(const std::string& name) {
  return "“" + name + "”";
}

std::string ImportedLine(const std::string& name, bool proven) {
  return "Imported " + Quoted(name) + (proven ? ", proven." : ", not proven yet.");
}

const engine::Color kHintColor{0.424f, 0.459f, 0.490f, 1};  // #6C757D
const engine::Color kLineColor{0.133f, 0.145f, 0.169f, 1};  // #22252B

// The longest name a player types; the store makes it safe for a file name.
constexpr size_t kMostNameBytes = 60;

}  // namespace

void UserLevelsPage::Awake() {
  // A shared level file can only be chosen where the platform has a chooser (the page);
  // on a desktop it is dropped on the window.
  SetShown(importButton, engine::Application::canChooseFiles());
  // The template only serves to be copied; TileFor switches its copies on.
  if (tileTemplate.alive()) tileTemplate->SetActive(false);
  if (renameKeyboard.alive()) {
    renameKeyboard->field = renameField;
    renameKeyboard->maxBytes = kMostNameBytes;
    renameKeyboard->onDone = [this] { ButtonRenameDone(); };
  }
  CloseWindows();
  // Back from replaying an imported level's proof: its verdict.
  const auto verdict = ProofRun::TakeVerdict();
  // With no verdict waiting, the empty line lets Say choose between the drop hint and a blank
  // notice.
  Say(verdict ? ImportedLine(verdict->name, verdict->proven) : "");
}

// Reads the store again and brings the page into line with it. A chosen level that is gone is
// forgotten, which turns the window buttons into no-ops, so a rename must update chosen_ before
// calling this. ShowPage clamps page_, in case the list became shorter.
void UserLevelsPage::Refresh() {
  levels_ = LevelStore::Current().List();
  if (!chosen_.empty() && std::none_of(levels_.begin(), levels_.end(),
                                       [&](const LevelEntry& e) { return e.name == chosen_; }))
    chosen_.clear();
  ShowPage(page_);
  RateNext();
}

// Starts at most one rating: the first proven, unrated level that the rater accepts. The others
// wait for Update to see the rater stop and call Refresh, which comes back here.
void UserLevelsPage::RateNext() {
  LevelRater* rater = CurrentLevelRater();
  if (!rater || rater->Running()) return;
  for (const LevelEntry& level : levels_)
    if (level.proven && !level.rating && rater->Start(level.name)) {
      rating_ = true;
      return;
    }
}

int UserLevelsPage::pageCount() const {
  const int perPage = std::max(1, columns * rows);
  // The first + 1 counts the "new level" tile, the rest rounds up. With 8 slots a page, 7 levels
  // give 15 / 8 = 1 page and 8 levels give 16 / 8 = 2.
  return std::max(1, (static_cast<int>(levels_.size()) + 1 + perPage - 1) / perPage);
}

// An empty name stands for the most recently modified level, which is how a level just made in the
// editor is found without knowing its name. A name not in the list gives the first page.
int UserLevelsPage::PageOf(const std::string& wanted) const {
  const int perPage = std::max(1, columns * rows);
  std::string name = wanted;
  if (name.empty() && !levels_.empty())
    name = std::max_element(
               levels_.begin(), levels_.end(),
               [](const LevelEntry& a, const LevelEntry& b) { return a.modified < b.modified; })
               ->name;
  // The + 1 matches ShowPage's slots: with 8 a page, the level at index 7 has slot 8 and opens
  // page 1.
  for (size_t i = 0; i < levels_.size(); ++i)
    if (levels_[i].name == name) return static_cast<int>(i + 1) / perPage;
  return 0;
}

// Tiles are made on demand and kept for reuse, with tile i standing for levels_[i] on whatever
// page it falls. Returns null when the template or the container is gone, and ShowPage then stops.
UserLevelTile* UserLevelsPage::TileFor(size_t index) {
  while (tiles_.size() <= index) {
    if (!tileTemplate.alive() || !tileContainer.alive()) return nullptr;
    auto* click = tileTemplate->GetComponent<engine::Button>();
    // The index is written into the template's binding before the copy is made, so that the copy's
    // click hands ButtonTile its own place in levels_. It is an index into the whole list, not a
    // place on the page.
    if (click)
      for (engine::ButtonBinding& b : click->onClick)
        if (b.method == "ButtonTile") b.argument = static_cast<int>(tiles_.size());
    engine::SceneObject* tile =
        engine::Runtime::Current()->Instantiate(*tileTemplate.get(), tileContainer->transform());
    tile->name = "UserLevel" + std::to_string(tiles_.size());
    tile->SetActive(true);
    tiles_.emplace_back(tile->GetComponent<UserLevelTile>());
  }
  return tiles_[index].get();
}

void UserLevelsPage::ShowPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  const int perPage = std::max(1, columns * rows);
  const int cols = std::max(1, columns);
  auto place = [&](engine::SceneObject* o, int slot) {
    auto* rect = o->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const int at = slot % perPage;
    // Anchors and pivot share the top-left corner, so the position is a plain offset with rows
    // going down as negative y. With 4 columns and 8 slots a page, slot 13 is at 5: column 1, row
    // 1.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1};
    rect->anchoredPosition = {static_cast<float>(at % cols) * cellSize.x,
                              -static_cast<float>(at / cols) * cellSize.y};
  };
  // Slot 0 is the "new level" tile, slot i + 1 the i-th level.
  if (newTile.alive()) {
    SetShown(newTile, page_ == 0);
    place(newTile.get(), 0);
  }
  const PlayMode mode = Mode();
  // The count runs past the levels when there are more tiles than levels, so that the tile left
  // over from a deleted level is switched off.
  for (size_t i = 0; i < std::max(levels_.size(), tiles_.size()); ++i) {
    const int slot = static_cast<int>(i) + 1;
    const bool here = i < levels_.size() && slot / perPage == page_;
    if (!here) {
      if (i < tiles_.size() && tiles_[i].alive()) tiles_[i]->sceneObject()->SetActive(false);
      continue;
    }
    UserLevelTile* tile = TileFor(i);
    if (!tile) break;
    if (!tile->sceneObject()->activeSelf()) tile->sceneObject()->SetActive(true);
    place(tile->sceneObject(), slot);
    tile->Show(levels_[i], mode);
  }
}

bool UserLevelsPage::windowOpen() const {
  for (const auto* w : {&levelWindow, &deleteWindow, &renameWindow, &importWindow})
    if (w->alive() && w->get()->activeSelf()) return true;
  return false;
}

// Leaves the pending import text alone, because Import closes the windows while Update still needs
// that text. Cancelling goes through ButtonCloseWindow, which drops it.
void UserLevelsPage::CloseWindows() {
  for (auto* w : {&levelWindow, &deleteWindow, &renameWindow, &importWindow}) SetShown(*w, false);
}

void UserLevelsPage::ButtonCloseWindow() {
  CloseWindows();
  pendingText_.clear();
}

// An empty line clears the notice, except where files cannot be chosen: there it brings back the
// hint about dropping a file.
void UserLevelsPage::Say(const std::string& line) {
  if (!notice.alive()) return;
  const bool hint = line.empty() && !engine::Application::canChooseFiles();
  notice->text = hint ? kDropHint : line;
  notice->color = hint ? kHintColor : kLineColor;
}

void UserLevelsPage::OpenEditor(const std::string& name) {
  // Leaving the editor comes back to this page, on the level's tile.
  // A new level has its name once saved: the page opens where the newest level is.
  EditorPanel::leave = [name] {
    MenuPanel::reopenUserLevels = true;
    MenuPanel::lastUserLevel = name;
    engine::Scenes::LoadScene("MenuScene");
  };
  EditorPanel::OpenLevel(name);
}

void UserLevelsPage::ButtonNewLevel() {
  OpenEditor("");
}

void UserLevelsPage::ButtonTile(int slot) {
  // The list may have changed since the tile was bound, so the index is checked against the
  // current one.
  if (slot < 0 || static_cast<size_t>(slot) >= levels_.size()) return;
  chosen_ = levels_[static_cast<size_t>(slot)].name;
  CloseWindows();
  if (levelWindowTitle.alive()) levelWindowTitle->text = chosen_;
  SetShown(levelWindow, true);
}

void UserLevelsPage::ButtonPlay() {
  if (chosen_.empty()) return;
  // Leaving the level (its menu button, back) comes back to this page, on its tile.
  PlayingPanel::leaveUserLevel = [] {
    MenuPanel::reopenUserLevels = true;
    engine::Scenes::LoadScene("MenuScene");
  };
  // Set before the scene changes, as the leave callback above captures no name of its own.
  MenuPanel::lastUserLevel = chosen_;
  engine::Scenes::LoadScene(LevelStore::SceneName(chosen_));
}

void UserLevelsPage::ButtonEdit() {
  if (chosen_.empty()) return;
  MenuPanel::lastUserLevel = chosen_;
  OpenEditor(chosen_);
}

void UserLevelsPage::ButtonRename() {
  if (chosen_.empty()) return;
  CloseWindows();
  if (renameField.alive()) renameField->text = chosen_;
  if (renameKeyboard.alive()) renameKeyboard->sceneObject()->SetActive(OnScreenKeyboard::Wanted());
  SetShown(renameWindow, true);
}

// Reached from the on-screen keyboard, the Return key and the button binding. The typed name goes
// through SafeName first, so the comparisons use the form the store would keep; a name that comes
// out unchanged just closes the window.
void UserLevelsPage::ButtonRenameDone() {
  if (chosen_.empty() || !renameField.alive()) return;
  const std::string wanted = LevelStore::SafeName(renameField->text);
  CloseWindows();
  if (wanted == chosen_) return;
  LevelStore store = LevelStore::Current();
  std::string error;
  // Asked before renaming, so that a clash gets its own message and the other level is not
  // touched.
  if (store.Exists(wanted)) {
    Say("There is a level called " + Quoted(wanted) + " already.");
  } else if (store.Rename(chosen_, wanted, error)) {
    Say("Renamed to " + Quoted(wanted) + ".");
    chosen_ = wanted;
    engine::FlushPersistentStorage();
  } else {
    Say("Could not rename it: " + error);
  }
  Refresh();
}

void UserLevelsPage::ButtonDuplicate() {
  if (chosen_.empty()) return;
  LevelStore store = LevelStore::Current();
  const std::string copy = store.FreeName(chosen_);
  std::string error;
  CloseWindows();
  if (store.Duplicate(chosen_, copy, error)) {
    Say("Copied as " + Quoted(copy) + ".");
    engine::FlushPersistentStorage();
    Refresh();
    // The copy is in levels_ only after Refresh, and PageOf would otherwise answer with the first
    // page.
    ShowPage(PageOf(copy));
  } else {
    Say("Could not copy it: " + error);
  }
}

void UserLevelsPage::ButtonDelete() {
  if (chosen_.empty()) return;
  CloseWindows();
  // The name on a line of its own: the question is too wide for one line, and a break
  // inside the name ("My level" over "2") reads as two names.
  if (deleteWindowText.alive()) deleteWindowText->text = "Delete\n" + Quoted(chosen_) + "?";
  SetShown(deleteWindow, true);
}

void UserLevelsPage::ButtonDeleteConfirmed() {
  if (chosen_.empty()) return;
  CloseWindows();
  std::string error;
  if (LevelStore::Current().Delete(chosen_, error)) {
    Say("Deleted " + Quoted(chosen_) + ".");
    // Cleared after the message that quotes it. When the deletion fails the choice stays, unless
    // Refresh finds the level gone.
    chosen_.clear();
    engine::FlushPersistentStorage();
  } else {
    Say("Could not delete it: " + error);
  }
  Refresh();
}

void UserLevelsPage::ButtonExport() {
  if (chosen_.empty()) return;
  CloseWindows();
  LevelStore store = LevelStore::Current();
  std::string text;
  // The text is built before anything is written, so a level that cannot be loaded leaves no file
  // behind.
  try {
    text = ExportLevel(store, chosen_, "");
  } catch (const engine::LoadError& e) {
    Say(std::string("Could not export it: ") + e.what());
    return;
  }
  const fs::path folder = engine::Runtime::Current()->dataDir() / "shared";
  const fs::path file = folder / (chosen_ + ".json");
  std::error_code ec;
  // The result in ec is not read: whether the export worked is decided by ReplaceFile below.
  fs::create_directories(folder, ec);
  std::string error;
  if (!engine::ReplaceFile(file, text, error)) {
    Say("Could not export it: " + error);
    return;
  }
  if (engine::Application::OfferDownload(file))
    Say("Downloaded as " + Quoted(file.filename().string()) + ".");
  else
    Say("Exported to " + file.string());
}

void UserLevelsPage::ButtonImport() {
  // False means that no chooser opened, and the notice goes back to its resting text.
  if (!engine::Application::ChooseFile()) Say("");
}

// Checks a file and holds it as pending; nothing is stored here. Each failed check reports and
// returns before the pending fields are touched.
void UserLevelsPage::ImportFile(const std::string& path) {
  CloseWindows();
  const std::string shown = fs::path(path).filename().string();
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  std::string text, error;
  if (ec || !fs::is_regular_file(path, ec)) {
    Say("Cannot import " + Quoted(shown) + ": not a file.");
    return;
  }
  // Tested before the read, so an oversized file is not loaded into memory.
  if (size > engine::Resources::kMaxJsonBytes) {
    Say("Cannot import " + Quoted(shown) + ": the file is too large.");
    return;
  }
  if (!engine::ReadWholeFile(path, text, error)) {
    Say("Cannot import " + Quoted(shown) + ": " + error);
    return;
  }
  std::string name;
  try {
    // Parsed here for its name alone; Update hands the same text to ImportLevel later. SafeName
    // gives the form to look up in the store, so a clash is found even where the raw name differs.
    name = LevelStore::SafeName(
        SharedLevelFile::Parse(text, shown, engine::Runtime::Current()->resources()).name);
  } catch (const engine::LoadError& e) {
    Say(std::string("Cannot import it: ") + e.what());
    return;
  }
  pendingText_ = std::move(text);
  pendingShown_ = shown;
  pendingName_ = name;
  if (LevelStore::Current().Exists(name)) {
    // Never over another level without asking.
    if (importWindowText.alive())
      importWindowText->text = "You have a level called " + Quoted(name) + " already.";
    SetShown(importWindow, true);
    return;
  }
  Import(false);
}

void UserLevelsPage::ButtonReplace() {
  // Empty text means that no import is waiting, as after the window was closed.
  if (!pendingText_.empty()) Import(true);
}

void UserLevelsPage::ButtonKeepBoth() {
  if (!pendingText_.empty()) Import(false);
}

// Only queues the work: Update does the import, so this call returns at once with the notice
// already set. The replace choice travels with the flag.
void UserLevelsPage::Import(bool replace) {
  CloseWindows();
  Say("Checking " + Quoted(pendingName_) + "…");
  importQueued_ = true;
  replaceQueued_ = replace;
}

void UserLevelsPage::Update() {
  // About twice a second: a rating that ended shows, and the next one starts.
  constexpr int kRatingCheckFrames = 30;
  if (rating_ && ++ratingCheck_ >= kRatingCheckFrames) {
    ratingCheck_ = 0;
    LevelRater* rater = CurrentLevelRater();
    if (!rater || !rater->Running()) {
      // Reset before Refresh, whose RateNext sets it again when another rating starts. The other
      // order would lose that and stop the polling.
      rating_ = false;
      Refresh();
    }
  }
  if (importQueued_) {
    importQueued_ = false;
    LevelStore store = LevelStore::Current();
    ImportResult r =
        ImportLevel(store, engine::Runtime::Current()->resources(), pendingText_, pendingShown_);
    std::string name = r.name;
    if (r.status != 2 && replaceQueued_ && name != pendingName_) {
      // Imported beside the old one first, so a failed import leaves the old one whole.
      std::string error;
      // The rename runs only if the old level was deleted. Say "Ramp" was taken and the import was
      // stored as "Ramp 2": "Ramp" is deleted and "Ramp 2" takes its name. If either step fails,
      // name stays "Ramp 2", and the messages and the page below follow it.
      if (store.Delete(pendingName_, error) && store.Rename(name, pendingName_, error))
        name = pendingName_;
    }
    pendingText_.clear();
    if (r.status == 2) {
      Say("Cannot import it: " + r.line);
    } else if (r.unchecked && ProofRun::Start(name, *r.unchecked)) {
      // Replayed here over the coming frames; the page opens again with the verdict.
      Say("Checking the proof of " + Quoted(name) + "…");
    } else {
      Say(ImportedLine(name, r.status == ImportResult::PROVEN));
    }
    engine::FlushPersistentStorage();
    Refresh();
    ShowPage(PageOf(name));
  }
  // Typing counts only while the window is really on screen, not merely active under a hidden
  // parent.
  if (renameWindow.alive() && renameWindow->activeInHierarchy() && renameField.alive()) {
    std::string& field = renameField->text;
    std::string typed;
    // Control characters are dropped. The cast matters where char is signed: the bytes of a letter
    // like é would be negative there and be dropped too.
    for (char c : engine::Input::inputString())
      if (static_cast<unsigned char>(c) >= 0x20) typed += c;
    // The limit is in bytes, and the frame's input goes in whole or not at all, so no character is
    // cut in half. At 59 bytes a two-byte é would make 61 and is left out.
    if (field.size() + typed.size() <= kMostNameBytes) field += typed;
    if (engine::Input::GetKeyDown(engine::KeyCode::BACKSPACE))
      OnScreenKeyboard::EraseLastCharacter(field);
    // Handled last, so letters typed in the same frame are part of the name.
    if (engine::Input::GetKeyDown(engine::KeyCode::RETURN)) ButtonRenameDone();
  }
}

}  // namespace game
