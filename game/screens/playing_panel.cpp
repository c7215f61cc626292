#include "game/screens/playing_panel.hpp"

#include <cctype>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/editor/level_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/area_checker.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void PlayingPanel::Describe(engine::TypeBuilder<PlayingPanel>& t) {
  t.Field("colorWindow", &PlayingPanel::colorWindow)
      .Field("levelCompletedWindow", &PlayingPanel::levelCompletedWindow)
      .Field("unlockLevelButtonGO", &PlayingPanel::unlockLevelButtonGO)
      .Field("gameoverWindow", &PlayingPanel::gameoverWindow)
      .Field("achieveBar", &PlayingPanel::achieveBar)
      .Field("timeWindow", &PlayingPanel::timeWindow)
      .Field("colorData", &PlayingPanel::colorData)
      .Field("colorButtonImgs", &PlayingPanel::colorButtonImgs)
      .Field("isRewardClicked", &PlayingPanel::isRewardClicked)
      .Field("levelNumberTxt", &PlayingPanel::levelNumberTxt)
      .Field("classicNote", &PlayingPanel::classicNote)
      .Method("ButtonMenu", &PlayingPanel::ButtonMenu)
      .Method("ButtonRestart", &PlayingPanel::ButtonRestart)
      .Method("ButtonUnlockNextLevel", &PlayingPanel::ButtonUnlockNextLevel)
      .Method("ButtonColor", &PlayingPanel::ButtonColor)
      .Method("ButtonCloseColor", &PlayingPanel::ButtonCloseColor)
      .Method("ButtonPlayNextLevel", &PlayingPanel::ButtonPlayNextLevel)
      .Method("ButtonSelectNewColor", &PlayingPanel::ButtonSelectNewColor);
}

namespace {

// The completed window's next-level button, below the screen's root.
constexpr const char* kNextButton = "Canvas/LevelCompletedWindow/Panel/NextButton";

// The name of a level the player made gets the whole top bar between the undo and the
// colour buttons (the shipped "Level 30" needs less): up to eleven characters show whole,
// set smaller past six and smaller again past nine, and a longer name is cut after ten
// (whole ones) with an ellipsis, so that the editor's own "My level 12" reads whole.
void ShowLevelName(engine::Text& label, const std::string& name) {
  constexpr size_t kMostCharacters = 11;
  constexpr float kButtonsEdge = 376;  // the undo button's right edge, and a margin
  if (auto* rect = label.sceneObject()->GetComponent<engine::RectTransform>()) {
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    rect->anchoredPosition.x = 0;
    rect->sizeDelta.x = -2 * kButtonsEdge;
  }
  std::vector<size_t> starts;  // where each character begins
  for (size_t i = 0; i < name.size(); ++i)
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) starts.push_back(i);
  label.text = starts.size() <= kMostCharacters
                   ? name
                   : name.substr(0, starts[kMostCharacters - 1]) + "\u2026";
  if (starts.size() > 9)
    label.fontSize = label.fontSize * 5 / 8;
  else if (starts.size() > 6)
    label.fontSize = label.fontSize * 3 / 4;
}

// Does nothing when the object is already in the wanted state, so UpdateSkipButton can call it
// every frame.
void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o.alive() && o->activeSelf() != shown) o->SetActive(shown);
}

// Classic is the fallback while no GameManager is alive.
PlayMode Mode() {
  return GameManager::instance.alive() ? GameManager::instance->playMode : PlayMode::CLASSIC;
}

void ShowInterstitial() {
  framework::ZoMonetization::Show({framework::AdType::INTERSTITIAL});
}

}  // namespace

// Level12 is read digit by digit as 1, then 1 * 10 + 2 = 12; plain Level and Level2b both give 0.
int PlayingPanel::LevelOfScene(const std::string& sceneName) {
  const std::string prefix = "Level";
  if (sceneName.size() <= prefix.size() || sceneName.compare(0, prefix.size(), prefix) != 0)
    return 0;
  int level = 0;
  for (size_t i = prefix.size(); i < sceneName.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(sceneName[i]))) return 0;
    // Tested before the multiplication, so the largest possible result is 100000 * 10 + 9 =
    // 1000009 and an int cannot overflow.
    if (level > 100000) return 0;
    level = level * 10 + (sceneName[i] - '0');
  }
  return level;
}

int PlayingPanel::LastLevel() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return 0;
  std::error_code ec;
  int last = 0;
  // The error code forms do not throw: a missing folder sets ec, the loop is skipped and the
  // result is 0. Names are compared as numbers, so the directory's order does not matter and
  // Level10 beats Level9.
  std::filesystem::directory_iterator it(runtime->resources().PathOf("scenes"), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() != ".json") continue;
    last = std::max(last, LevelOfScene(file.stem().string()));
  }
  return last;
}

std::function<void()> PlayingPanel::leaveUserLevel = [] { engine::Scenes::LoadScene("MenuScene"); };

void PlayingPanel::Awake() {
  // A level opened directly (or restarted after a finish) plays the level its scene is.
  engine::Scene* scene = sceneObject()->scene();
  std::string sceneName = scene ? scene->name() : std::string();
  std::optional<std::string> userLevel = LevelStore::LevelOfScene(sceneName);
  userLevel_ = userLevel.has_value();
  GameManager::playingUserLevel = userLevel.value_or("");
  sceneLevel_ = LevelOfScene(sceneName);
  if (sceneLevel_ > 0 || userLevel_) GameManager::playingLevel = sceneLevel_;
  sceneLevel_ = GameManager::playingLevel;
  // A level scene opened without the first scene still needs the play state and music.
  GameManager::EnsureInstance();
  SoundController::EnsureInstance();
  // The screen's effects (and the no-drawing area's), unless something loaded them at start-up
  // already.
  framework::ZoAudio* audio = framework::ZoAudio::instance();
  std::vector<std::string> missing;
  for (const char* effect : {"failed", "success", AreaChecker::kBlockedSound}) {
    bool loaded = false;
    for (const auto& clip : audio->audioList) loaded = loaded || (clip && clip->name == effect);
    if (!loaded) missing.push_back(effect);
  }
  if (!missing.empty()) audio->Load(missing);
  if (framework::ZoMonetization::isRewardVideoAvaiable() && colorData) {
    for (size_t i = 0; i < colorButtonImgs.size() && i < colorData->colors.size(); ++i)
      if (colorButtonImgs[i].alive()) colorButtonImgs[i]->color = colorData->colors[i];
  }
}

void PlayingPanel::Start() {
  EventManager::onGameOver.Subscribe(this, &PlayingPanel::onGameOver);
  EventManager::onFinishedLevel.Subscribe(this, &PlayingPanel::OnFinishLevel);
  subscribed_ = true;
  started_ = true;
  if (levelNumberTxt.alive()) {
    if (userLevel_)
      ShowLevelName(*levelNumberTxt, GameManager::playingUserLevel);
    else
      levelNumberTxt->text = "Level " + std::to_string(GameManager::playingLevel);
  }
  if (userLevel_)
    if (engine::Transform* next = transform()->Find(kNextButton))
      next->sceneObject()->SetActive(false);
  engine::SceneObject* timer = timeWindow.alive() ? timeWindow->sceneObject() : nullptr;
  if (Mode() == PlayMode::COUNTDOWN) {
    if (timer) timer->SetActive(true);
  } else {
    if (timer) timer->SetActive(false);
    EventManager::StartLevel();
  }
  SetShown(colorWindow, false);
  SetShown(levelCompletedWindow, false);
  nextUnlocked_ = NextLevelUnlocked();
  UpdateSkipButton();
}

void PlayingPanel::Update() {
  // Whether a rewarded video is available can change during play, so the button is checked again
  // each frame.
  UpdateSkipButton();
}

void PlayingPanel::OnDestroy() {
  if (subscribed_) {
    EventManager::onGameOver.Unsubscribe(this, &PlayingPanel::onGameOver);
    EventManager::onFinishedLevel.Unsubscribe(this, &PlayingPanel::OnFinishLevel);
    subscribed_ = false;
  }
  // The simulation switch is static and not tied to this panel, so without this the next level
  // would begin with its physics stopped.
  if (holding_) {
    engine::Physics2D::SetSimulated(true);
    holding_ = false;
  }
}

bool PlayingPanel::NextLevelUnlocked() const {
  // A level the player made has no next level to skip to.
  if (userLevel_) return true;
  return engine::Settings::GetInt(GameManager::UnlockKey(Mode(), sceneLevel_ + 1), 0) != 0;
}

void PlayingPanel::UpdateSkipButton() {
  if (!unlockLevelButtonGO.alive() || !started_) return;
  SetShown(unlockLevelButtonGO, !finished_ && !gameOver_ && !isRewardClicked && !nextUnlocked_ &&
                                    !videoFailed_ &&
                                    framework::ZoMonetization::isRewardVideoAvaiable());
}

void PlayingPanel::HoldLevel() {
  // Called twice when a rewarded finish follows a time-out; the second call changes nothing.
  if (holding_) return;
  engine::Physics2D::SetSimulated(false);
  holding_ = true;
}

void PlayingPanel::onGameOver() {
  // A time-out reported after a finish is ignored, as is a repeated one.
  if (finished_ || gameOver_) return;
  gameOver_ = true;
  HoldLevel();
  SetShown(gameoverWindow, true);
  SetShown(unlockLevelButtonGO, false);
  framework::ZoAudio::instance()->Play("failed");
  ShowInterstitial();
}

void PlayingPanel::OnFinishLevel(int /*level*/) {
  if (finished_) return;
  if (gameOver_) {
    // Out of time: only a rewarded video the player finished still counts.
    if (!granting_) return;
    SetShown(gameoverWindow, false);
  }
  finished_ = true;
  HoldLevel();
  framework::ZoAudio::instance()->Play("success");
  SetShown(levelCompletedWindow, true);
  SetShown(colorWindow, false);
  SetShown(unlockLevelButtonGO, false);
  if (achieveBar.alive()) {
    if (Mode() == PlayMode::COUNTDOWN) {
      // The stars this finish earned, as the timer rated it (also after the time ran out,
      // when a rewarded video finished the level).
      int star = timeWindow.alive() ? timeWindow->earnedStar() : 2;
      achieveBar->RecieveStar(star);
    } else {
      achieveBar->sceneObject()->SetActive(false);
      if (classicNote.alive()) classicNote->SetActive(true);
    }
  }
  if (!userLevel_) {
    GameManager::playingLevel += 1;
    EventManager::UnlockLevel(GameManager::playingLevel);
  }
  if (!isRewardClicked) ShowInterstitial();
}

void PlayingPanel::ButtonMenu() {
  if (userLevel_) {
    leaveUserLevel();
    return;
  }
  engine::Scenes::LoadScene("MenuScene");
}

void PlayingPanel::ButtonRestart() {
  // A replay of this level, also after a finish moved the play state on.
  GameManager::playingLevel = sceneLevel_;
  // Uses the active scene's own name, so a level in a scene not called Level plus a number
  // restarts too.
  engine::Scenes::LoadScene(engine::Scenes::GetActiveSceneName());
}

void PlayingPanel::ButtonUnlockNextLevel() {
  if (isRewardClicked) return;
  engine::Ref<PlayingPanel> self(this);
  auto completed = [self]() {
    if (!self.alive()) return;  // the scene ended before the video did
    PlayingPanel* panel = self.get();
    if (panel->isRewardClicked) return;
    panel->isRewardClicked = true;
    if (panel->finished_) return;  // the ball got there while the video ran
    // One rule whenever the video was asked for (count-in, countdown or out of time):
    // a level skipped through a video earns the lowest rating.
    if (panel->timeWindow.alive()) panel->timeWindow->GrantFinish(GameManager::playingLevel);
    panel->granting_ = true;
    EventManager::FinishLevel(GameManager::playingLevel);
    panel->granting_ = false;
  };
  // The driver runs the facade's second callback when the video cannot be shown: the
  // button goes, as it would do nothing again.
  auto failed = [self]() {
    if (self.alive()) self->videoFailed_ = true;
  };
  framework::ZoMonetization::ShowRewardVideo(completed, failed);
}

void PlayingPanel::ButtonColor() {
  SetShown(colorWindow, true);
}

void PlayingPanel::ButtonCloseColor() {
  SetShown(colorWindow, false);
}

void PlayingPanel::ButtonPlayNextLevel() {
  if (userLevel_) {
    leaveUserLevel();
    return;
  }
  const int next = GameManager::playingLevel;
  if (next > LastLevel()) {
    engine::Scenes::LoadScene("MenuScene");
    return;
  }
  engine::Scenes::LoadScene("Level" + std::to_string(next));
}

void PlayingPanel::ButtonSelectNewColor(int colorID) {
  // The stored value keeps the choice for later, while the event tells current listeners.
  engine::Settings::SetInt(GameManager::kColorKey, colorID);
  EventManager::ChangeColor(colorID);
  SetShown(colorWindow, false);
}

}  // namespace game
