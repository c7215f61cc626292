#pragma once
// Callback extensions.
#include <functional>

namespace framework {

class ZoDelegate {
 public:
  // Runs the callback when there is one.
  static void InvokeSafe(const std::function<void()>& callback) {
    if (callback) callback();
  }
};

}  // namespace framework
