#pragma once
// A base for components inside a panel's trees: each time the component is enabled it
// subscribes handlers that switch its own scene object on when the panel (`scene`) shows
// and off when it hides, and its Subscription() to the manager's onScenesWasLoaded.
// Disabling subscribes nothing away, so every enabling adds another set of the three;
// they go only when the component is destroyed. The last one created is `instance`.
// Derived classes that extend OnEnable or OnDestroy run the base first.
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/class_name.hpp"
#include "framework/core/zo_scene.hpp"
#include "framework/core/zo_scene_manager.hpp"
#include "framework/core/zo_singleton.hpp"

namespace framework {

template <class T>
class ZoBaseScene : public ZoSingleton<T> {
 public:
  engine::Ref<ZoScene> scene;  // the panel this component follows

  // Run once all scenes are loaded; extended by derived classes.
  virtual void Subscription() {}

  // Derived classes describe the field with their own.
  static void DescribeBase(engine::TypeBuilder<T>& t) { t.Field("scene", &ZoBaseScene<T>::scene); }

  void OnEnable() override {
    engine::Ref<engine::SceneObject> self(this->sceneObject());
    // "DemoPanel.SwitchOn (Card A)": the class, what the handler does, the object.
    const std::string name = SimpleClassName<T>();
    const std::string on = " (" + this->sceneObject()->name + ")";
    if (ZoScene* panel = scene.get()) {
      showing_.push_back(panel->onSceneShowing.Add(
          [self] {
            if (engine::SceneObject* o = self.get()) o->SetActive(true);
          },
          name + ".SwitchOn" + on));
      hiding_.push_back(panel->onSceneHiding.Add(
          [self] {
            if (engine::SceneObject* o = self.get()) o->SetActive(false);
          },
          name + ".SwitchOff" + on));
    }
    engine::Ref<ZoBaseScene<T>> me(this);
    loaded_.push_back(ZoSceneManager::onScenesWasLoaded.Add(
        [me] {
          if (ZoBaseScene<T>* c = me.get()) c->Subscription();
        },
        name + ".Subscription" + on));
  }

  // A destroyed component's handlers go with it.
  void OnDestroy() override {
    if (ZoScene* panel = scene.get()) {
      for (auto id : showing_) panel->onSceneShowing.Remove(id);
      for (auto id : hiding_) panel->onSceneHiding.Remove(id);
    }
    for (auto id : loaded_) ZoSceneManager::onScenesWasLoaded.Remove(id);
  }

 private:
  std::vector<MulticastEvent<>::SubscriptionId> showing_, hiding_, loaded_;
};

}  // namespace framework
