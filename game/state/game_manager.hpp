#pragma once
// The play-state manager: lives for the whole run (survives scene loads; later copies in
// reloaded scenes remove themselves at once), holds the chosen play mode and records a
// finished level as completed and an unlocked level as unlocked in the settings store,
// under keys per mode.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "game/state/play_mode.hpp"

namespace game {

class GameManager : public engine::Component {
  SCRIBBALL_TYPE(GameManager)

 public:
  static void Describe(engine::TypeBuilder<GameManager>& t);

  // The one live manager.
  static engine::Ref<GameManager> instance;
  // The level being played, 1-based; 0 while a level the player made plays.
  static int playingLevel;
  // The name of the level the player made that is being played; empty for a shipped one.
  static std::string playingUserLevel;
  // Whole seconds left when the last countdown level was finished.
  static int remainTime;

  PlayMode playMode = PlayMode::CLASSIC;

  void ChangeMode(int mode) { playMode = static_cast<PlayMode>(mode); }
  void OnFinishLevel(int level);
  void OnUnlockLevel(int level);

  void Awake() override;
  void OnDestroy() override;

  // Settings-store keys: "UnLock"/"Completed" + mode name + level, "Star" + level. Level 0
  // while a level the player made plays stands for that level.
  static std::string UnlockKey(PlayMode mode, int level);
  static std::string CompletedKey(PlayMode mode, int level);
  static std::string StarKey(int level);
  // The keys of a level the player made: "Completed" + mode name + "/" + its name, and
  // "Star/" + its name (a shipped level's keys never hold a '/').
  static std::string CompletedKey(PlayMode mode, const std::string& userLevel);
  static std::string StarKey(const std::string& userLevel);
  static constexpr const char* kMusicKey = "Music";
  static constexpr const char* kColorKey = "Color";
  // 1: sound effects on (missing: on); 0: off.
  static constexpr const char* kEffectsKey = "Effects";

  // Creates the manager when no live one exists (a screen or level opened directly).
  static void EnsureInstance();
  // The mode of the one manager, made first when there is none.
  static void SetPlayMode(PlayMode mode);

  // Test-only: the class-wide state of program start.
  static void ResetForTests();

 private:
  bool subscribed_ = false;
};

}  // namespace game
