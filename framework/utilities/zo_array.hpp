#pragma once
// Array extensions.
#include <type_traits>
#include <vector>

namespace framework {

class ZoArray {
 public:
  // Writes value into every element, first to last; returns the same array.
  template <class T>
  static std::vector<T>& clear(std::vector<T>& array, const std::type_identity_t<T>& value) {
    for (auto& element : array) element = value;
    return array;
  }
};

}  // namespace framework
