#pragma once
// A shared pointer that threads may load and swap at once. Where the standard library has
// std::atomic<std::shared_ptr> it is that; the web build's library does not have it yet,
// and there the older atomic free functions on shared_ptr do the same work.
#include <atomic>
#include <memory>
#include <version>

namespace game {

#if defined(__cpp_lib_atomic_shared_ptr)
template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;
#else
template <class T>
class AtomicSharedPtr {
 public:
  explicit AtomicSharedPtr(std::shared_ptr<T> p) : p_(std::move(p)) {}
  std::shared_ptr<T> load() const { return std::atomic_load(&p_); }
  void store(std::shared_ptr<T> p) { std::atomic_store(&p_, std::move(p)); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return std::atomic_compare_exchange_weak(&p_, &expected, std::move(desired));
  }

 private:
  std::shared_ptr<T> p_;
};
#endif

}  // namespace game
