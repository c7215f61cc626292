/*
 * Gets readable type names by demangling and then cutting off qualifiers.
 */
#include "framework/core/class_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace framework {

std::string StripNamespaces(const std::string& qualified) {
  size_t end = qualified.find('<');
  // Searching back from the first '<' skips template arguments: in "a::B<c::D>" it finds "::" at
  // 1, and substr(3) keeps the rest.
  size_t cut = qualified.rfind("::", end == std::string::npos ? std::string::npos : end);
  return cut == std::string::npos ? qualified : qualified.substr(cut + 2);
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

}  // namespace framework
