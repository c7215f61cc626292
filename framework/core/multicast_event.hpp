#pragma once
// A class-wide multicast event: subscribers run in subscription order on the raising
// thread; the same subscriber added twice runs twice. A raise works on the subscriber
// list as it stood when the raise began, so subscribers may add or remove others (or
// themselves) while it runs. A subscriber may carry a name, for lists of handlers.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace framework {

template <class... Args>
class MulticastEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using FunctionPointer = void (*)(Args...);
  using SubscriptionId = uint64_t;

  // Any callable; Remove(id) undoes it. A plain function is also its own identity:
  // Remove(fn) undoes its latest subscription.
  template <class F>
  SubscriptionId Add(F&& subscriber) {
    if constexpr (std::is_same_v<std::decay_t<F>, FunctionPointer>)
      return Push(subscriber, Handler(subscriber));
    else
      return Push(nullptr, Handler(std::forward<F>(subscriber)));
  }
  template <class F>
  SubscriptionId Add(F&& subscriber, std::string name) {
    SubscriptionId id = Add(std::forward<F>(subscriber));
    if (!entries_.empty() && entries_.back().id == id) entries_.back().name = std::move(name);
    return id;
  }

  // Removes the latest subscription of fn; false when fn is not subscribed.
  bool Remove(FunctionPointer fn) {
    auto it = std::find_if(entries_.rbegin(), entries_.rend(),
                           [fn](const Entry& e) { return e.fn == fn; });
    if (fn == nullptr || it == entries_.rend()) return false;
    entries_.erase(std::next(it).base());
    return true;
  }
  bool Remove(SubscriptionId id) {
    return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0;
  }

  // Calls every subscriber in order; without subscribers nothing happens.
  void Raise(Args... args) const {
    if (entries_.empty()) return;
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) e.handler(args...);
  }

  // The subscribers' names in subscription order ("" for unnamed ones).
  std::vector<std::string> HandlerNames() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_) names.push_back(e.name);
    return names;
  }

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    SubscriptionId id;
    FunctionPointer fn;
    Handler handler;
    std::string name;
  };
  SubscriptionId Push(FunctionPointer fn, Handler handler) {
    SubscriptionId id = nextId_++;
    if (handler) entries_.push_back({id, fn, std::move(handler), {}});
    return id;
  }

  std::vector<Entry> entries_;
  SubscriptionId nextId_ = 1;
};

}  // namespace framework
