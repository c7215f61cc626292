#pragma once
// The playing screen of a level: starts the level (at once in the classic mode, through
// the countdown timer in the countdown mode), answers game over and a finished level
// with its window, a sound and an interstitial, moves the play state on to the next
// level, lets the player pick the line colour, and offers a rewarded video that counts
// the level as finished.
//
// Once the level is over (finished or out of time) the screen holds the level still:
// the physics stops stepping (given back when the screen ends), so balls, strokes and
// movers stay where they are and a ball still on its way can no longer reach the goal
// and report a finish nobody earned; a second finish is ignored. Game time goes on, so
// a count-in, the windows' timing and advert delays are not held with it.
//
// In a level the player made (a scene "levels/<name>") the screen shows the level's name,
// stores its progress under that name, offers no next level and no skip, and its menu
// buttons lead where `leaveUserLevel` says.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/screens/achive_bar.hpp"
#include "game/screens/time_window.hpp"
#include "game/state/color_data.hpp"

namespace game {

class PlayingPanel : public engine::Component {
  SCRIBBALL_TYPE(PlayingPanel)

 public:
  static void Describe(engine::TypeBuilder<PlayingPanel>& t);

  engine::Ref<engine::SceneObject> colorWindow;
  engine::Ref<engine::SceneObject> levelCompletedWindow;
  // The skip button: shown while the level is being played, no rewarded video has been
  // granted yet, one is available (and none failed to show on this screen), and the
  // next level is not unlocked in this mode. A level it finishes earns one star.
  engine::Ref<engine::SceneObject> unlockLevelButtonGO;
  engine::Ref<engine::SceneObject> gameoverWindow;
  engine::Ref<AchiveBar> achieveBar;
  engine::Ref<TimeWindow> timeWindow;
  std::shared_ptr<ColorData> colorData;
  std::vector<engine::Ref<engine::Image>> colorButtonImgs;
  bool isRewardClicked = false;
  // Shows "Level N" for the level being played (optional).
  engine::Ref<engine::Text> levelNumberTxt;
  // Shown in the completed window in place of the star bar in classic mode (optional).
  engine::Ref<engine::SceneObject> classicNote;

  // ---- control handlers (bound in the layout) ---------------------------------------
  void ButtonMenu();
  void ButtonRestart();
  void ButtonUnlockNextLevel();
  void ButtonColor();
  void ButtonCloseColor();
  void ButtonPlayNextLevel();
  void ButtonSelectNewColor(int colorID);

  // ---- event handlers ---------------------------------------------------------------
  void onGameOver();
  void OnFinishLevel(int level);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Where the menu buttons of a level the player made lead (the page that lists those
  // levels, or the editor it was opened from); by default the level select.
  static std::function<void()> leaveUserLevel;

  // The level number of a scene named "Level" followed by digits, 0 for any other name.
  static int LevelOfScene(const std::string& sceneName);
  // The highest N for which assets/scenes/LevelN.json exists, 0 when there is none.
  static int LastLevel();

  bool finished() const { return finished_; }
  bool gameOver() const { return gameOver_; }

 private:
  void HoldLevel();
  void UpdateSkipButton();
  bool NextLevelUnlocked() const;

  bool subscribed_ = false;
  bool started_ = false;
  bool finished_ = false;
  bool gameOver_ = false;
  bool granting_ = false;  // inside the finish that a rewarded video granted
  bool holding_ = false;
  bool videoFailed_ = false;   // a rewarded video could not be shown on this screen
  bool nextUnlocked_ = false;  // the next level was unlocked in this mode before this screen
  int sceneLevel_ = 0;         // the level this screen plays
  bool userLevel_ = false;     // a level the player made
};

}  // namespace game
