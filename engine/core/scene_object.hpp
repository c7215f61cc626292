#pragma once
// A scene object: name, tag, physics layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/transform.hpp"

namespace engine {

class Scene;

class SceneObject : public Object {
 public:
  SceneObject();
  ~SceneObject() override;

  std::string tag = "Untagged";
  int layer = 0;  // physics layer, 0..31

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Deactivating runs OnDisable on the components below and stops their routines.
  void SetActive(bool active);

  bool CompareTag(const std::string& t) const { return tag == t; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  // Adds a component; on an active object it gets Awake and OnEnable before returning.
  template <class T>
  T* AddComponent() {
    auto c = Component::Create<T>();
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  void AttachComponent(std::shared_ptr<Component> component);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
  }
  // On this object or any descendant, depth-first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (auto* t = child->sceneObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // On this object or the nearest parent that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
      if (auto* c = t->sceneObject()->GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  std::shared_ptr<SceneObject> shared() {
    return std::static_pointer_cast<SceneObject>(shared_from_this());
  }

 private:
  friend class Runtime;
  friend class Scene;
  friend class Transform;
  void OnParentChanged(bool wasActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children())
      child->sceneObject()->CollectInChildren<T>(out, includeInactive);
  }

  // Anything that changes which objects are active in the hierarchy (an active flag, a
  // parent) makes every object's kept answer stale.
  static void HierarchyChanged();

  bool activeSelf_ = true;
  mutable bool activeInHierarchy_ = true;
  mutable uint64_t activeKeptAt_ = 0;  // the hierarchy's change count the answer is from
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;  // [0] is the transform
  // Components destroyed on their own and detached; they may outlive this object in a
  // strong slot, so their owner pointer is cleared when it goes.
  std::vector<std::weak_ptr<Component>> detached_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// References to scene objects and components are written as the path of the object in
// the same file ("Door2", "Level/Door2"); a component reference names the object whose
// first component of the field's type is meant.
template <>
struct FieldTraits<Ref<SceneObject>> {
  static constexpr FieldKind kind = FieldKind::OBJECT_REF;
  static void Read(Ref<SceneObject>& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      m.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected an object path, got " + JsonKindName(j));
    ctx.ResolveObject(j.get<std::string>(), path,
                      [&m](SceneObject* o) { m = Ref<SceneObject>(o); });
  }
  static Json Write(const Ref<SceneObject>& m, WriteContext& ctx) {
    return m.alive() ? Json(ctx.PathOf(m.get())) : Json();
  }
  static void Copy(const Ref<SceneObject>& src, Ref<SceneObject>& dst, CloneContext& ctx) {
    dst = src.alive() ? Ref<SceneObject>(ctx.Map(src.get())) : src;
  }
};

template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::COMPONENT_REF;
  static void Read(Ref<T>& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
      m.reset();
      return;
    }
    if (!j.is_string()) ctx.Fail(path, "expected an object path, got " + JsonKindName(j));
    std::string target = j.get<std::string>();
    ReadContext* c = &ctx;
    ctx.ResolveObject(target, path, [&m, c, path, target](SceneObject* o) {
      T* component = o->GetComponent<T>();
      if (!component) c->Fail(path, "object " + Quoted(target) + " has no " + T::StaticType().name);
      m = Ref<T>(component);
    });
  }
  static Json Write(const Ref<T>& m, WriteContext& ctx) {
    return m.alive() ? Json(ctx.PathOf(m->sceneObject())) : Json();
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, CloneContext& ctx) {
    dst = src.alive() ? Ref<T>(static_cast<T*>(ctx.Map(static_cast<Component*>(src.get())))) : src;
  }
};

}  // namespace engine
