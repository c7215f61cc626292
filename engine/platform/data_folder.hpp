#pragma once
// The user's persistent data folder: $XDG_DATA_HOME/scribball, else
// ~/.local/share/scribball (the app's --data-dir overrides it).
#include <filesystem>

namespace engine {

struct DataFolder {
  static std::filesystem::path Default();
};

}  // namespace engine
