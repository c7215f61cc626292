#pragma once
// A component base whose class-wide instance is whichever component of the class was
// created last. Nothing clears the slot when that component is destroyed: it keeps
// referring to it (strongly, so its fields stay readable).
#include <memory>
#include <type_traits>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/self_reference.hpp"

namespace framework {

template <class T>
class ZoSingleton : public engine::Component {
 public:
  inline static std::shared_ptr<T> instance;

  // Derived classes that extend this run it first.
  void Awake() override {
    T* self = dynamic_cast<T*>(this);
    if (!self && sceneObject()) self = sceneObject()->template GetComponent<T>();
    if constexpr (std::is_base_of_v<engine::Object, T>)
      instance = self ? detail::StrongSelf(*self, self) : nullptr;
    else
      instance = self ? detail::StrongSelf(*this, self) : nullptr;
  }

  // Test-only: class-wide state otherwise lives for the whole process.
  static void ResetClassStateForTests() { instance.reset(); }
};

}  // namespace framework
