#pragma once
// The game's event hub: eight class-wide events, each with its own subscriber list and
// raiser. Game components never hold references to one another across scenes; they meet
// here. The lists exist from program start, start empty and outlive every scene load.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "game/events/game_event.hpp"

namespace game {

class EventManager : public engine::Component {
  SCRIBBALL_TYPE(EventManager)

 public:
  static void Describe(engine::TypeBuilder<EventManager>&) {}

  // The delegate types: the handler signature of each event.
  using OnStartLevel = void();
  using OnGameOver = void();
  using OnFinishedLevel = void(int level);
  using OnGravityChange = void(int invertType);
  using OnTransportTrigger = void();
  using OnChangeAppearance = void(bool isVisble);
  using OnUnlockedLevel = void(int level);
  using OnColorChange = void(int id);

  static GameEvent<> onStartLevel;
  static GameEvent<> onGameOver;
  static GameEvent<int> onFinishedLevel;
  static GameEvent<int> onGravityChange;
  static GameEvent<> onTransportTrigger;
  static GameEvent<bool> onChangeAppearance;
  static GameEvent<int> onUnlockedLevel;
  static GameEvent<int> onColorChange;

  static void StartLevel() { onStartLevel.Raise(); }
  static void GameOver() { onGameOver.Raise(); }
  static void FinishLevel(int level) { onFinishedLevel.Raise(level); }
  static void ChangeGravity(int invertType) { onGravityChange.Raise(invertType); }
  static void TriggerTransport() { onTransportTrigger.Raise(); }
  static void ChangeAppearance(bool visible) { onChangeAppearance.Raise(visible); }
  static void UnlockLevel(int level) { onUnlockedLevel.Raise(level); }
  static void ChangeColor(int id) { onColorChange.Raise(id); }

  // Test-only: empties every list, as at program start.
  static void ResetForTests();
};

}  // namespace game
