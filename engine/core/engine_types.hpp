#pragma once

namespace engine {
// Registers every described class of the engine (idempotent; the runtime calls it).
void RegisterEngineTypes();
}  // namespace engine
