#pragma once
// Chooses the backend of a run: the headless one, or the window.
#include <memory>
#include <string>

#include "app/cli.hpp"
#include "engine/platform/backend.hpp"

namespace app {

// Null with a one-line reason when the backend cannot start.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options, std::string& error);

}  // namespace app
