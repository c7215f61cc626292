#pragma once
// A strong reference to an engine object from a pointer to it (or to one of its bases),
// for the class-wide slots that must keep a destroyed component usable.
#include <memory>

#include "engine/core/object.hpp"

namespace framework::detail {

template <class T>
std::shared_ptr<T> StrongSelf(const engine::Object& object, T* as) {
  std::shared_ptr<const engine::Object> owner = object.weak_from_this().lock();
  // An object not owned through a shared_ptr cannot be kept: refer to it without owning.
  if (!owner) return std::shared_ptr<T>(std::shared_ptr<void>(), as);
  return std::shared_ptr<T>(std::const_pointer_cast<engine::Object>(owner), as);
}

}  // namespace framework::detail
