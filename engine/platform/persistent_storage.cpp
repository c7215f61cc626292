#include "engine/platform/persistent_storage.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void FlushPersistentStorage() {
#ifdef __EMSCRIPTEN__
  // The page's flush copies the data folder to the browser's storage, one copy at a time.
  EM_ASM({
    if (Module.scribballFlush) Module.scribballFlush();
  });
#endif
}

}  // namespace engine
