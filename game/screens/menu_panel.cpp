/*
 * Fills a paged grid with level tiles and moves the player between its pages, the user levels and
 * other scenes. Awake completes and collects the tiles, then Start picks the opening page from the
 * static flags or the unlock progress. Page changes go through ShowPage, which clamps the number
 * and sets what is visible to match. Shipped and user levels share one run of page numbers, with
 * the user pages after the shipped ones.
 */
#include "game/screens/menu_panel.hpp"

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/level_scenes.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"

namespace game {

// Static, so they outlive the scene that sets them; Init reads both flags and clears them, so each
// acts on one visit.
bool MenuPanel::cheer = false;
bool MenuPanel::reopenUserLevels = false;
std::string MenuPanel::lastUserLevel;

// AddMissingTiles compares bindings with the text "ButtonLevel", so a rename here has to be made
// there too.
void MenuPanel::Describe(engine::TypeBuilder<MenuPanel>& t) {
  t.Field("buttonContainer", &MenuPanel::buttonContainer)
      .Field("buttonTemplate", &MenuPanel::buttonTemplate)
      .Field("columns", &MenuPanel::columns)
      .Field("rows", &MenuPanel::rows)
      .Field("cellSize", &MenuPanel::cellSize)
      .Field("modeTitle", &MenuPanel::modeTitle)
      .Field("pageText", &MenuPanel::pageText)
      .Field("prevPageButton", &MenuPanel::prevPageButton)
      .Field("nextPageButton", &MenuPanel::nextPageButton)
      .Field("myLevelsButton", &MenuPanel::myLevelsButton)
      .Field("cheerNote", &MenuPanel::cheerNote)
      .Field("userLevels", &MenuPanel::userLevels)
      .Field("subtitle", &MenuPanel::subtitle)
      .Method("ButtonLevel", &MenuPanel::ButtonLevel)
      .Method("ButtonMenu", &MenuPanel::ButtonMenu)
      .Method("ButtonNextPage", &MenuPanel::ButtonNextPage)
      .Method("ButtonMyLevels", &MenuPanel::ButtonMyLevels)
      .Method("ButtonPrevPage", &MenuPanel::ButtonPrevPage);
}

namespace {

// Walks depth first and skips an inactive object with everything below it, which keeps an inactive
// template inside the container out of the list.
void CollectTiles(engine::SceneObject* object, std::vector<engine::Ref<LevelButton>>& out) {
  if (!object->activeSelf()) return;
  if (auto* tile = object->GetComponent<LevelButton>()) out.emplace_back(tile);
  for (engine::Transform* child : object->transform()->children())
    CollectTiles(child->sceneObject(), out);
}

}  // namespace

// Clones are made before the list is rebuilt, so it holds laid-out and cloned tiles alike.
// Collecting has to come before the first ShowPage, which deactivates the tiles of other pages and
// would hide them from CollectTiles.
void MenuPanel::Awake() {
  GameManager::EnsureInstance();
  SoundController::EnsureInstance();
  AddMissingTiles();
  levelButtons.clear();
  if (buttonContainer.alive()) CollectTiles(buttonContainer.get(), levelButtons);
}

void MenuPanel::AddMissingTiles() {
  if (!buttonContainer.alive() || !buttonTemplate.alive()) return;
  LevelButton* model = buttonTemplate->GetComponent<LevelButton>();
  engine::Button* click = buttonTemplate->GetComponent<engine::Button>();
  if (!model) return;
  std::vector<engine::Ref<LevelButton>> present;
  CollectTiles(buttonContainer.get(), present);
  std::set<int> laidOut;
  for (auto& tile : present) laidOut.insert(tile->level);
  engine::Runtime* runtime = engine::Runtime::Current();
  for (int level : LevelScenes()) {
    if (laidOut.count(level)) continue;
    // The template stays inactive, so its own Awake never runs; each copy wakes with
    // its number once it is placed and shown.
    model->level = level;
    // The number is written into the template before it is copied; bindings to other methods keep
    // their arguments.
    if (click)
      for (engine::ButtonBinding& b : click->onClick)
        if (b.method == "ButtonLevel") b.argument = level;
    engine::SceneObject* tile =
        runtime->Instantiate(*buttonTemplate.get(), buttonContainer->transform());
    tile->name = "Level" + std::to_string(level);
    tile->SetActive(true);
  }
}

void MenuPanel::Start() {
  Init();
}

void MenuPanel::Init() {
  for (auto& tile : levelButtons)
    if (tile.alive()) tile->UpdateUI();
  if (modeTitle.alive())
    modeTitle->text =
        GameManager::instance.alive() && GameManager::instance->playMode == PlayMode::COUNTDOWN
            ? "Countdown"
            : "Classic";
  if (cheerNote.alive()) cheerNote->SetActive(cheer);
  cheer = false;
  if (userLevels.alive()) userLevels->Refresh();
  if (reopenUserLevels && userLevels.alive()) {
    reopenUserLevels = false;
    ShowPage(shippedPageCount() + userLevels->PageOf(lastUserLevel));
    return;
  }
  // Cleared also when there is no user levels page, so that the request does not linger for a
  // later visit.
  reopenUserLevels = false;
  // Open on the page of the furthest level unlocked, where the player goes on.
  int furthest = 0;
  // Keeps the last unlocked position, whatever is locked before it. With 20 tiles a page, position
  // 23 opens page 1, the second; with nothing unlocked it stays 0.
  for (size_t i = 0; i < levelButtons.size(); ++i)
    if (levelButtons[i].alive() && levelButtons[i]->IsUnLocked()) furthest = static_cast<int>(i);
  const int perPage = std::max(1, columns * rows);
  ShowPage(furthest / perPage);
}

int MenuPanel::shippedPageCount() const {
  const int perPage = std::max(1, columns * rows);
  // Rounds up: with 20 a page, 40 tiles give 59 / 20 = 2 pages and 41 give 60 / 20 = 3. No tiles
  // still count as one page, so the clamp in ShowPage has a valid range.
  return std::max(1, (static_cast<int>(levelButtons.size()) + perPage - 1) / perPage);
}

int MenuPanel::pageCount() const {
  return shippedPageCount() + (userLevels.alive() ? userLevels->pageCount() : 0);
}

// Page numbers start at 0, and one outside the range lands on the nearest end, so the arrow
// handlers need no check of their own. With 2 shipped pages, page 3 is page 1 of the user levels.
void MenuPanel::ShowPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  const int shipped = shippedPageCount();
  const bool own = page_ >= shipped;
  if (buttonContainer.alive() && buttonContainer->activeSelf() == own)
    buttonContainer->SetActive(!own);
  if (userLevels.alive()) {
    if (userLevels->sceneObject()->activeSelf() != own) userLevels->sceneObject()->SetActive(own);
    if (own) userLevels->ShowPage(page_ - shipped);
  }
  if (subtitle.alive()) subtitle->text = own ? kUserSubtitle : kShippedSubtitle;
  const int perPage = std::max(1, columns * rows);
  const int cols = std::max(1, columns);
  for (size_t i = 0; i < levelButtons.size(); ++i) {
    LevelButton* tile = levelButtons[i].get();
    if (!tile) continue;
    const int index = static_cast<int>(i);
    // On a user page this matches no tile, since page_ is then past the last shipped page.
    const bool here = index / perPage == page_;
    if (tile->sceneObject()->activeSelf() != here) tile->sceneObject()->SetActive(here);
    if (auto* rect = tile->GetComponent<engine::RectTransform>()) {
      // Row by row from the top-left corner of the container.
      const int slot = index % perPage;
      const float col = static_cast<float>(slot % cols), row = static_cast<float>(slot / cols);
      rect->anchorMin = rect->anchorMax = {0, 1};
      rect->pivot = {0, 1};
      // The y is negative because rows go down from the top anchor: with 4 columns and the default
      // pitch, slot 6 is column 2, row 1, at (472, -264).
      rect->anchoredPosition = {col * cellSize.x, -row * cellSize.y};
    }
  }
  if (pageText.alive())
    pageText->text =
        pageCount() > 1 ? std::to_string(page_ + 1) + " / " + std::to_string(pageCount()) : "";
  if (prevPageButton.alive()) prevPageButton->SetActive(page_ > 0);
  if (nextPageButton.alive()) nextPageButton->SetActive(page_ + 1 < pageCount());
  if (myLevelsButton.alive()) myLevelsButton->SetActive(userLevels.alive() && !own);
}

void MenuPanel::Update() {
  // A level file dropped on the window is imported on "My levels", one at a time.
  if (userLevels.alive())
    for (const std::string& file : engine::Application::TakeDroppedFiles()) {
      // Turns to the first user page only from a shipped one, so a player already among the user
      // levels is not moved before the import.
      if (page_ < shippedPageCount()) ShowPage(shippedPageCount());
      userLevels->ImportFile(file);
    }
  // Back closes one thing at a time: an open user levels window first, the screen itself on the
  // next press.
  if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) {
    if (userLevels.alive() && userLevels->windowOpen())
      userLevels->ButtonCloseWindow();
    else
      ButtonMenu();
  }
}

void MenuPanel::ButtonLevel(int selectLevel) {
  GameManager::playingLevel = selectLevel;
  engine::Scenes::LoadScene("Level" + std::to_string(selectLevel));
}

void MenuPanel::ButtonMenu() {
  engine::Scenes::LoadScene("ModeScene");
}

void MenuPanel::ButtonNextPage() {
  ShowPage(page_ + 1);
}

void MenuPanel::ButtonPrevPage() {
  ShowPage(page_ - 1);
}

void MenuPanel::ButtonMyLevels() {
  ShowPage(shippedPageCount());
}

}  // namespace game
