#pragma once
// A component base for services nobody places in a scene: the instance is created on
// first use, on a new scene object named after the class, in the active scene (it does
// not survive scene loads). The slot is strong: once the scene is gone, instance() still
// returns the destroyed component and creates nothing, while Initialize() finds no live
// instance and announces it again.
#include <fmt/format.h>

#include <memory>
#include <type_traits>

#include "engine/core/log.hpp"
#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/class_name.hpp"
#include "framework/utilities/zo_string.hpp"

namespace framework {

template <class T>
class ZoMonoSingleton : public engine::Component {
 public:
  // The held instance (live or not), created when none is held; null without a runtime.
  static T* instance() {
    static_assert(std::is_base_of_v<engine::Component, T>, "a service is a component");
    if (_instance) return _instance.get();
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return nullptr;
    engine::SceneObject* host = runtime->CreateObject(SimpleClassName<T>());
    // The slot is filled before the component wakes, so its Awake already finds itself.
    auto component = engine::Component::Create<T>();
    _instance = component;
    host->AttachComponent(component);
    return component.get();
  }

  // Makes sure a live instance exists (as far as instance() provides one) and announces
  // it in red.
  static void Initialize() {
    if (_instance && !_instance->IsDestroyed()) return;
    T* object = instance();
    if (!object) return;
    engine::Log::Info(ZoString::color(fmt::format("{0} Initialized!", SimpleClassNameOf(*object)),
                                      engine::Color{1, 0, 0, 1}));
  }

  // Test-only: class-wide state otherwise lives for the whole process.
  static void ResetClassStateForTests() { _instance.reset(); }

 protected:
  inline static std::shared_ptr<T> _instance;
};

}  // namespace framework
