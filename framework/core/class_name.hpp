#pragma once
// The simple class name of a type or of an object's most derived class: the described
// name when the class describes itself, otherwise the compiler's name without
// namespaces ("ZoAudio", not "framework::ZoAudio").
#include <string>
#include <typeinfo>

#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace framework {

// Drops the namespace qualifiers of the outermost name ("a::B<c::D>" gives "B<c::D>").
std::string StripNamespaces(const std::string& qualified);
std::string DemangledName(const std::type_info& type);

template <class T>
std::string SimpleClassName() {
  if constexpr (requires { T::StaticType(); })
    return StripNamespaces(T::StaticType().name);
  else
    return StripNamespaces(DemangledName(typeid(T)));
}

inline std::string SimpleClassNameOf(const engine::Object& object) {
  if (const engine::TypeInfo* info = object.GetTypeInfo()) return StripNamespaces(info->name);
  return StripNamespaces(DemangledName(typeid(object)));
}

}  // namespace framework
