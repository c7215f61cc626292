#pragma once
// A UI button: a press and a release on the same interactable button is a click, which
// runs the button's bindings from the layout (a method of a component, found through
// the reflection description, with an optional argument) and then the listeners added
// in code. The image on the button's object shows it: a soft shadow below, dropped 4
// units while pressed, and the disabled colours while it is not interactable.
//
// A binding in a scene file:
//   "onClick": [{"target": "Panel", "component": "MenuPanel", "method": "ButtonLevel", "argument":
//   3}]
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

struct ButtonBinding {
  Ref<SceneObject> target;
  std::string component;  // the component's type name
  std::string method;
  BindArgument argument;  // empty for methods without one

  // Finds the component and runs the method; false (and a warning) when the target or
  // its component has gone.
  bool Invoke() const;
};

template <>
struct FieldTraits<ButtonBinding> {
  static constexpr FieldKind kind = FieldKind::OBJECT_REF;
  static void Read(ButtonBinding& m, const Json& j, ReadContext& ctx, const std::string& path);
  static Json Write(const ButtonBinding& m, WriteContext& ctx);
  static void Copy(const ButtonBinding& src, ButtonBinding& dst, CloneContext& ctx);
};

class Button : public Component {
 public:
  SCRIBBALL_TYPE(Button)
  static void Describe(TypeBuilder<Button>& t);

  static constexpr Color kDisabledColor{0.788f, 0.804f, 0.827f, 1};       // #C9CDD3
  static constexpr Color kDisabledLabelColor{0.541f, 0.565f, 0.600f, 1};  // #8A9099

  bool interactable = true;
  bool shadow = true;
  std::vector<ButtonBinding> onClick;

  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  // Runs the bindings and listeners as a click does (the UI checks interactable first).
  void Click();

  // Held down by the pointer, which is still over it.
  bool pressed() const { return pressed_; }
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }

 private:
  friend class UiSystem;
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
};

}  // namespace engine
