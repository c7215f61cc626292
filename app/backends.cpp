/*
 * Copies the size and full-screen choice into the engine's options and picks a factory; only the
 * window's receives `error`.
 */
#include "app/backends.hpp"

namespace app {

std::unique_ptr<engine::Backend> MakeBackend(const Options& options, std::string& error) {
  engine::BackendOptions b;
  b.width = options.width;
  b.height = options.height;
  b.fullscreen = options.fullscreen;
  if (options.headless) return engine::CreateHeadlessBackend(b);
  return engine::CreateWindowBackend(b, error);
}

}  // namespace app
