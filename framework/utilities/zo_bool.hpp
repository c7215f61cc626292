#pragma once
// Emptiness tests of references and arrays. Only the reference itself is tested: an
// engine object that was destroyed but is still referenced counts as present.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"

namespace framework {

class ZoBool {
 public:
  template <class T>
  static bool nullPtr(const T* reference) {
    return reference == nullptr;
  }
  template <class T>
  static bool nullPtr(const std::shared_ptr<T>& reference) {
    return reference == nullptr;
  }
  // Held counts as present, whether or not the object is still alive.
  template <class T>
  static bool nullPtr(const engine::Ref<T>& reference) {
    return !reference.held();
  }

  // An absent or empty array.
  template <class T>
  static bool nullPtr(const std::vector<T>* array) {
    return array == nullptr || array->empty();
  }
  template <class T>
  static bool nullPtr(const std::vector<T>& array) {
    return array.empty();
  }

  // The test, then the callback whatever the outcome, then the outcome.
  template <class R>
  static bool nullPtr(const R& reference, const std::function<void()>& callback) {
    bool outcome = nullPtr(reference);
    callback();
    return outcome;
  }
  // The test, then the callback with the outcome, then the outcome.
  template <class T>
  static bool nullPtr(const std::vector<T>* array, const std::function<void(bool)>& callback) {
    bool outcome = nullPtr(array);
    callback(outcome);
    return outcome;
  }
  template <class T>
  static bool nullPtr(const std::vector<T>& array, const std::function<void(bool)>& callback) {
    bool outcome = nullPtr(array);
    callback(outcome);
    return outcome;
  }
};

}  // namespace framework
