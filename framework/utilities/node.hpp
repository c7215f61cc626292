#pragma once
// A keyed event node: a class derives from Node with itself as T and gets its own
// process-wide table of callbacks without arguments, registered under text keys and run
// by key. Keys and callbacks are never removed. Through ZoSingleton the deriving
// component is also its class's `instance`, which lets callbacks read data from it.
//
//   class Scores : public Node<Scores> { ... };
//   Scores::On("saved", [] { ... });
//   Scores::Emit("saved");
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/zo_singleton.hpp"
#include "framework/utilities/zo_delegate.hpp"

namespace framework {

template <class T>
class Node : public ZoSingleton<T> {
 public:
  using Callback = std::function<void()>;

  // The table of class T: key to callbacks in registration order (empty ones included).
  inline static std::unordered_map<std::string, std::vector<Callback>> events;

  // Runs the callbacks under the key; the list's length is read again before every step,
  // so callbacks added to the key meanwhile run in the same Emit. Empty callbacks are
  // passed over; an exception of a callback ends the Emit and reaches the caller.
  static void Emit(const std::string& eventKey) {
    auto found = events.find(eventKey);
    if (found == events.end()) return;
    const std::vector<Callback>& list = found->second;  // elements of the map stay put
    for (size_t i = 0; i < list.size(); ++i) {
      Callback callback = list[i];  // a copy: a callback may grow (and move) the list
      ZoDelegate::InvokeSafe(callback);
    }
  }

  static void On(const std::string& eventKey, Callback callback) {
    events[eventKey].push_back(std::move(callback));
  }
  // Under each key of the array, first to last (a key given twice gets it twice).
  static void On(const std::vector<std::string>& eventKeys, const Callback& callback) {
    for (const std::string& key : eventKeys) On(key, callback);
  }
  static void On(const Callback& callback, const std::vector<std::string>& eventKeys) {
    On(eventKeys, callback);
  }

  // Test-only: the table otherwise lives for the whole process.
  static void ResetClassStateForTests() {
    events.clear();
    ZoSingleton<T>::ResetClassStateForTests();
  }

 protected:
  Node() = default;
};

}  // namespace framework
