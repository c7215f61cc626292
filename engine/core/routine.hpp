#pragma once
// Resumable routines as C++20 coroutines. A component starts one with StartRoutine; it
// waits with co_await on WaitForSeconds (scaled game time), NextFrame or EndOfFrame.
// A routine stops when its component's scene object is deactivated or destroyed.
//
// A routine may co_await another routine: the inner one runs at once, its waits are the
// outer one's, and the outer one goes on when it ends (its failure is rethrown there).
// Stopping the outer routine ends the inner one with it.
// Control passes between a nested routine and the one awaiting it by symmetric transfer,
// which compiles to tail calls. Where the target cannot make tail calls (the web build's
// frame loop needs a WebAssembly transform that cannot take them), it passes by plain
// calls instead: one call deeper per level of nesting, the same order of events.
#ifndef SCRIBBALL_ROUTINE_INLINE_TRANSFER
#ifdef __EMSCRIPTEN__
#define SCRIBBALL_ROUTINE_INLINE_TRANSFER 1
#else
#define SCRIBBALL_ROUTINE_INLINE_TRANSFER 0
#endif
#endif

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's standard library still keeps the coroutine types in experimental/.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

using RoutineId = uint64_t;

enum class RoutineWait { NONE, SECONDS, NEXT_FRAME, END_OF_FRAME };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::NONE;
    double until = 0;         // game time for SECONDS
    uint64_t yieldFrame = 0;  // frame in which the routine last suspended
    std::exception_ptr error;
    std::coroutine_handle<promise_type> child;   // the nested routine being awaited
    std::coroutine_handle<promise_type> parent;  // the routine awaiting this one
    bool startingInline = false;                 // running inside its awaiting routine's co_await

    // Hands control back to the awaiting routine, if any.
    struct FinalAwaiter {
      bool await_ready() const noexcept { return false; }
#if SCRIBBALL_ROUTINE_INLINE_TRANSFER
      void await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
        auto p = h.promise().parent;
        if (!p) return;
        p.promise().child = {};
        // Started and ended within the awaiting routine's co_await: it goes on by itself.
        if (h.promise().startingInline) return;
        p.resume();
      }
#else
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) const noexcept {
        if (auto p = h.promise().parent) {
          p.promise().child = {};
          return p;
        }
        return std::noop_coroutine();
      }
#endif
      void await_resume() const noexcept {}
    };

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept {
      return {};
    }
    FinalAwaiter final_suspend() noexcept {
      return {};
    }
    void return_void() {}
    void unhandled_exception() {
      error = std::current_exception();
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  // The routine whose wait decides when this one goes on: the innermost nested one.
  static Handle Innermost(Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
  }

  // co_await on a routine runs it as a nested routine. The Routine temporary stays in
  // the awaiting frame until the await ends, so destroying that frame ends the child.
  struct NestedAwaiter {
    Handle nested;
    bool await_ready() const noexcept { return !nested || nested.done(); }
#if SCRIBBALL_ROUTINE_INLINE_TRANSFER
    bool await_suspend(Handle awaiting) const noexcept {
      awaiting.promise().child = nested;
      nested.promise().parent = awaiting;
      nested.promise().startingInline = true;
      Handle(nested).resume();
      nested.promise().startingInline = false;
      return !nested.done();
    }
#else
    std::coroutine_handle<> await_suspend(Handle awaiting) const noexcept {
      awaiting.promise().child = nested;
      nested.promise().parent = awaiting;
      return nested;
    }
#endif
    void await_resume() const {
      if (nested && nested.promise().error) std::rethrow_exception(nested.promise().error);
    }
  };
  NestedAwaiter operator co_await() && noexcept {
    return {handle_};
  }

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() {
    return std::exchange(handle_, {});
  }
  bool valid() const {
    return static_cast<bool>(handle_);
  }

 private:
  Handle handle_;
};

// Helpers used by the awaitables; defined in runtime.cpp.
double RoutineClockNow();
uint64_t RoutineFrameNow();

struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::SECONDS;
    h.promise().until = RoutineClockNow() + seconds;
    h.promise().yieldFrame = RoutineFrameNow();
  }
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::NEXT_FRAME;
    h.promise().yieldFrame = RoutineFrameNow();
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = RoutineWait::END_OF_FRAME;
    h.promise().yieldFrame = RoutineFrameNow();
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
