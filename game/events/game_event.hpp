#pragma once
// A class-wide multicast event. A subscription is the pair (subscribing object, handler);
// two are equal when both match. The list is replaced as a whole on every change (copy on
// write, installed by compare-and-swap), so a raise works on the list as it stood when it
// began and is never disturbed by handlers that subscribe or unsubscribe.
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>
#include "game/events/atomic_shared_ptr.hpp"

namespace game {

template <class... Args>
class GameEvent {
 public:
  using Handler = std::function<void(Args...)>;

  GameEvent() : list_(std::make_shared<const List>()) {}
  GameEvent(const GameEvent&) = delete;
  GameEvent& operator=(const GameEvent&) = delete;

  // Appends (object, method); the same pair may be added more than once.
  template <class C>
  void Subscribe(C* object, void (C::*method)(Args...)) {
    Add(MakeEntry(object, method));
  }
  // Removes the last entry equal to (object, method); nothing happens if there is none.
  template <class C>
  void Unsubscribe(C* object, void (C::*method)(Args...)) {
    Remove(MakeEntry(object, method));
  }
  // A callable identified by (object, token) instead of a member function.
  void Subscribe(const void* object, const void* token, Handler handler) {
    Add(Entry{object, KeyOf(token), &typeid(const void*), std::move(handler)});
  }
  void Unsubscribe(const void* object, const void* token) {
    Remove(Entry{object, KeyOf(token), &typeid(const void*), nullptr});
  }

  // Calls every subscription of the list as it stands now, in order. A handler that
  // throws ends the raise and the exception reaches the caller.
  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_.load();
    if (snapshot->empty()) return;
    for (const Entry& e : *snapshot) e.call(args...);
  }

  size_t Count() const { return list_.load()->size(); }
  // Test-only: back to the empty list of program start.
  void ResetForTests() { list_.store(std::make_shared<const List>()); }

 private:
  struct Key {
    unsigned char bytes[2 * sizeof(void*)] = {};
    bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
  };
  struct Entry {
    const void* object;
    Key key;
    const std::type_info* keyType;
    Handler call;
    bool Same(const Entry& o) const {
      return object == o.object && *keyType == *o.keyType && key == o.key;
    }
  };
  using List = std::vector<Entry>;

  template <class P>
  static Key KeyOf(P pointer) {
    static_assert(sizeof(P) <= sizeof(Key::bytes));
    Key k;
    std::memcpy(k.bytes, &pointer, sizeof(P));
    return k;
  }

  template <class C>
  static Entry MakeEntry(C* object, void (C::*method)(Args...)) {
    return Entry{object, KeyOf(method), &typeid(method),
                 [object, method](Args... a) { (object->*method)(a...); }};
  }

  template <class F>
  void Update(F&& change) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*old);
      change(*next);
      if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }
  void Add(Entry e) {
    Update([&](List& l) { l.push_back(e); });
  }
  void Remove(const Entry& e) {
    Update([&](List& l) {
      for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (it->Same(e)) {
          l.erase(std::next(it).base());
          return;
        }
    });
  }

  AtomicSharedPtr<const List> list_;
};

}  // namespace game
