#pragma once
// The top of the engine: the one place that knows every folder of it. engine/core is the
// floor and includes nothing from the folders above it; the classes they describe and
// the systems a runtime runs by default come together here.
#include <memory>

#include "engine/core/runtime.hpp"

namespace engine {

// Registers every described class of the engine (idempotent).
void RegisterEngineTypes();

// A runtime with the engine's classes registered, the default systems (input, physics,
// pointer-over, in that order; backends add drawing and UI, the app audio and platform)
// and the settings store in the data folder (the user's when the options leave it empty).
std::unique_ptr<Runtime> CreateRuntime(RuntimeOptions options = {});

}  // namespace engine
