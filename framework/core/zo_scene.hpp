#pragma once
// A scene panel: one per scene that the scene manager loads at start. On its first frame
// it registers with the manager, lifts its user-interface tree (`canvas`) and its world
// tree (`world`) into the manager's persistent hierarchy, clears whatever else stands
// below it and lets its now empty scene be unloaded. Once every listed scene is in, it
// shows or hides itself by `loadType`; afterwards the manager's Load and Unload show and
// hide it by the name of the scene it came from.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/transform.hpp"
#include "framework/core/multicast_event.hpp"

namespace framework {

class ZoSceneManager;

class ZoScene : public engine::Component {
  SCRIBBALL_TYPE(ZoScene)

 public:
  enum class LoadType { Show = 0, Hide = 1 };

  static void Describe(engine::TypeBuilder<ZoScene>& t);

  // The names the built-in handlers of the two events carry.
  static constexpr const char* kShowingHandlerName = "ZoScene.onSceneShowing";
  static constexpr const char* kHidingHandlerName = "ZoScene.onSceneHiding";

  ZoScene();

  engine::Ref<engine::Transform> canvas;  // root of the user-interface tree
  engine::Ref<engine::Transform> world;   // root of the world tree
  int canvasOrder = 0;                    // lower values stand first under the canvas
  LoadType loadType = LoadType::Hide;

  // The scene this panel came from, taken from the manager's queue when it registered.
  std::string loadedScene;
  MulticastEvent<> onSceneShowing;
  MulticastEvent<> onSceneHiding;

  // Registration with the manager.
  void Start() override;
  void OnDestroy() override;

  // Raises onSceneShowing and writes one "{0}: {1}" line per subscribed handler, unless
  // the panel is shown already.
  void Show();
  // Raises onSceneHiding when the panel is shown.
  void Hide();

  // Switches on or off each live entry's scene object.
  static void SetActive(bool active, const std::vector<engine::Ref<engine::Transform>>& transforms);
  // Gives a live transform a new parent (keeping its world placement).
  static void SetParent(engine::Ref<engine::Transform>& trans, engine::Transform* parent);

 protected:
  // Destroys every active scene object below the panel object.
  void ClearChild();

 private:
  friend class ZoSceneManager;
  // Run from the manager's onScenesWasLoadedCallback.
  void OnAllScenesLoaded();
  ZoSceneManager* manager() const;

  MulticastEvent<>::SubscriptionId completion_ = 0;
};

}  // namespace framework

SCRIBBALL_ENUM_NAMES(framework::ZoScene::LoadType, {"Show", 0}, {"Hide", 1})
