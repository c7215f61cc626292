#include "app/backends.hpp"

#include "app/headless_backend.hpp"

namespace app {

std::unique_ptr<engine::Backend> MakeBackend(const Options& options, std::string& error) {
  if (options.headless) return std::make_unique<HeadlessBackend>(options.width, options.height);
  // The SDL window backend is constructed here: window size, fullscreen.
  error = "this build has no window backend yet; run with --headless";
  return nullptr;
}

}  // namespace app
