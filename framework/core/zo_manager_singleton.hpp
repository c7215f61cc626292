#pragma once
// A component base for long-lived managers: the first one created becomes the instance
// and survives scene loads; every later one destroys its whole scene object (silently)
// while a live instance exists.
#include <memory>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/self_reference.hpp"

namespace framework {

template <class T>
class ZoManagerSingleton : public engine::Component {
 public:
  inline static std::shared_ptr<T> instance;

  // Derived classes that extend this run it first.
  void Awake() override {
    static_assert(std::is_base_of_v<engine::Component, T>, "a manager is a component");
    engine::Runtime* runtime = engine::Runtime::Current();
    if (instance && !instance->IsDestroyed()) {
      runtime->Destroy(sceneObject());
      return;
    }
    T* self = dynamic_cast<T*>(this);
    if (!self) self = sceneObject()->template GetComponent<T>();
    instance = self ? detail::StrongSelf(*self, self) : nullptr;
    runtime->DontDestroyOnLoad(sceneObject());
  }

  // Test-only: class-wide state otherwise lives for the whole process.
  static void ResetClassStateForTests() { instance.reset(); }
};

}  // namespace framework
