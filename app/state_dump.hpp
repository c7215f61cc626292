#pragma once
// --dump: every live scene object at the end of a run, as JSON through the reflection
// description (name, tag, layer, active, transform, components' fields and their
// run-time state), scene by scene.
#include <filesystem>
#include <string>

#include "engine/core/reflection.hpp"

namespace engine {
class Runtime;
}

namespace app {

engine::Json DescribeRun(engine::Runtime& runtime);
bool WriteDump(engine::Runtime& runtime, const std::filesystem::path& file, std::string& error);

}  // namespace app
