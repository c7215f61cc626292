/*
 * Defines the storage of the static events, so that raisers and subscribers in every source file
 * share the same lists.
 */
#include "game/events/event_manager.hpp"

namespace game {

GameEvent<> EventManager::onStartLevel;
GameEvent<> EventManager::onGameOver;
GameEvent<int> EventManager::onFinishedLevel;
GameEvent<int> EventManager::onGravityChange;
GameEvent<> EventManager::onTransportTrigger;
GameEvent<bool> EventManager::onChangeAppearance;
GameEvent<int> EventManager::onUnlockedLevel;
GameEvent<int> EventManager::onColorChange;

// A new event must be added here too, or handlers from one test would stay subscribed in the next.
void EventManager::ResetForTests() {
  onStartLevel.ResetForTests();
  onGameOver.ResetForTests();
  onFinishedLevel.ResetForTests();
  onGravityChange.ResetForTests();
  onTransportTrigger.ResetForTests();
  onChangeAppearance.ResetForTests();
  onUnlockedLevel.ResetForTests();
  onColorChange.ResetForTests();
}

}  // namespace game
