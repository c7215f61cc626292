#pragma once
// The desktop libraries behind the window and the sound (the session bus, X, the GL
// driver, which is loaded and unloaded at run time) keep some allocations for the life of
// the process. They are theirs, not ours: under LeakSanitizer, what they allocate while
// one of these guards lives is not counted.
#if defined(__SANITIZE_ADDRESS__)
#define SCRIBBALL_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIBBALL_LEAK_CHECKS 1
#endif
#endif

#ifdef SCRIBBALL_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class DesktopAllocations {
 public:
#ifdef SCRIBBALL_LEAK_CHECKS
  DesktopAllocations() {
    __lsan_disable();
  }
  ~DesktopAllocations() {
    __lsan_enable();
  }
#else
  DesktopAllocations() {}
  ~DesktopAllocations() {}  // a guard, used for its scope
#endif
  DesktopAllocations(const DesktopAllocations&) = delete;
  DesktopAllocations& operator=(const DesktopAllocations&) = delete;
};

}  // namespace engine
