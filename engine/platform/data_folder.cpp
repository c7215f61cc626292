/*
 * Builds the data folder's path from the environment without creating it; a relative XDG_DATA_HOME
 * is ignored, and the working directory is the last resort.
 */
#include "engine/platform/data_folder.hpp"

#include <cstdlib>

namespace engine {

std::filesystem::path DataFolder::Default() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "scribball";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "scribball";
  return std::filesystem::current_path() / ".scribball";
}

}  // namespace engine
