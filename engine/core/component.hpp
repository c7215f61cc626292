#pragma once
// Components: behaviours attached to a scene object, whose hooks the runtime calls at
// fixed points of the frame (see runtime.hpp for the order).
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;
class Runtime;

// The per-frame hooks a class overrides: the runtime's frame passes visit only the
// components that have them.
enum FrameHookBits : uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllFrameHooks = 7,
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject* sceneObject() const { return owner_; }
  Transform* transform() const;

  // The enabled switch of a behaviour; a disabled component gets no hooks but keeps
  // its routines.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool IsActiveAndEnabled() const;

  // The tag of the owner, compared exactly.
  bool CompareTag(const std::string& tag) const;

  // Component lookup on the owner (forwarded to the scene object).
  template <class T>
  T* GetComponent() const;

  // Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Hooks, no-ops by default.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnPointerOver() {}
  virtual void OnPointerExit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroy() {}

  // Run-time state beyond the described fields, for dumps (a body's velocity, ...).
  virtual Json DescribeState() const { return nullptr; }

  // A new component of exactly class T that knows which frame hooks T has; one made
  // otherwise is taken to have them all.
  template <class T>
  static std::shared_ptr<T> Create();

 private:
  friend class SceneObject;
  friend class Runtime;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  uint8_t frameHooks_ = kAllFrameHooks;
  uint8_t listedFor_ = 0;   // the runtime's hook lists that hold it
  uint64_t wakeOrder_ = 0;  // its place in the frame passes, given when it wakes
};

template <class T>
constexpr uint8_t FrameHooksOf() {
  uint8_t hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
    hooks |= kFixedUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= kUpdateHook;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
    hooks |= kLateUpdateHook;
  return hooks;
}

template <class T>
std::shared_ptr<T> Component::Create() {
  auto made = std::make_shared<T>();
  static_cast<Component&>(*made).frameHooks_ = FrameHooksOf<T>();
  return made;
}

}  // namespace engine
