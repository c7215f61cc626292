/*
 * Gives components their enabled switch and forwards routine calls to the current runtime, which
 * must exist by then. Questions about the transform, tag or activity go to the owner, and a
 * component without one answers null or false.
 */
#include "engine/core/component.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const {
  return owner_ ? owner_->transform() : nullptr;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is already stored; the runtime hears of the change only for a live component on an
  // active object in a scene.
  if (!owner_ || IsDestroyed() || !owner_->scene() || !owner_->activeInHierarchy()) return;
  Runtime* rt = Runtime::Current();
  if (on)
    rt->EnableComponent(*this);
  else
    rt->DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && owner_ && !owner_->IsDestroyed() &&
         owner_->activeInHierarchy();
}

bool Component::CompareTag(const std::string& tag) const {
  return owner_ && owner_->CompareTag(tag);
}

RoutineId Component::StartRoutine(Routine routine) {
  return Runtime::Current()->StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
  Runtime::Current()->StopRoutine(id);
}
void Component::StopAllRoutines() {
  Runtime::Current()->StopRoutinesOf(*this);
}

}  // namespace engine
