#include "engine/platform/on_demand_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/platform/desktop_allocations.hpp"

namespace engine {

bool OpenLibrary(const char* soname, const std::vector<LibrarySymbol>& symbols,
                 std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)soname;
  (void)error;
  for (const LibrarySymbol& s : symbols) *s.slot = s.linked;
  return true;
#else
  DesktopAllocations library;  // the loader's records of it live as long as the process
  // Never closed: its functions may be called until the process ends.
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = std::string("cannot open ") + soname + (why ? std::string(": ") + why : "");
    return false;
  }
  for (const LibrarySymbol& s : symbols) {
    *s.slot = dlsym(handle, s.name);
    if (!*s.slot) {
      error = std::string(soname) + " has no " + s.name;
      for (const LibrarySymbol& cleared : symbols) *cleared.slot = nullptr;
      return false;
    }
  }
  return true;
#endif
}

}  // namespace engine
