#include "engine/core/scene_object.hpp"

#include "engine/core/runtime.hpp"

namespace engine {

namespace {
uint64_t hierarchyChanges = 1;
}

void SceneObject::HierarchyChanged() {
  ++hierarchyChanges;
}

SceneObject::SceneObject() {
  auto t = Component::Create<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // A component kept alive elsewhere (a strong slot) must not point at freed memory.
  for (auto& c : components_) c->owner_ = nullptr;
  for (auto& weak : detached_)
    if (auto c = weak.lock()) c->owner_ = nullptr;
  // Children are owned by the scene, not by the parent: detach them so no dangling
  // parent pointer survives this object.
  for (Transform* child : transform_->children_) child->parent_ = nullptr;
  HierarchyChanged();
  if (transform_->parent_) {
    auto& siblings = transform_->parent_->children_;
    std::erase(siblings, transform_);
  }
  // The transform itself may outlive this object in a strong slot.
  transform_->children_.clear();
  transform_->parent_ = nullptr;
}

bool SceneObject::activeInHierarchy() const {
  if (activeKeptAt_ == hierarchyChanges) return activeInHierarchy_;
  const Transform* parent = transform_->parent();
  activeInHierarchy_ = activeSelf_ && (!parent || parent->sceneObject()->activeInHierarchy());
  activeKeptAt_ = hierarchyChanges;
  return activeInHierarchy_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  HierarchyChanged();
  bool now = activeInHierarchy();
  if (was == now || !scene_) return;
  Runtime* rt = Runtime::Current();
  if (now)
    rt->NotifyActivated(*this);
  else
    rt->NotifyDeactivated(*this);
}

void SceneObject::AttachComponent(std::shared_ptr<Component> component) {
  component->owner_ = this;
  Component& c = *component;
  components_.push_back(std::move(component));
  if (scene_ && activeInHierarchy()) Runtime::Current()->AwakeAndEnable(c);
}

void SceneObject::OnParentChanged(bool wasActive) {
  if (!scene_) return;
  Runtime* rt = Runtime::Current();
  rt->MoveToParentScene(*this);
  bool now = activeInHierarchy();
  if (wasActive && !now) rt->NotifyDeactivated(*this);
  if (!wasActive && now) rt->NotifyActivated(*this);
}

}  // namespace engine
