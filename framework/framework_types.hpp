#pragma once

namespace framework {
// Registers every described class of the framework (idempotent).
void RegisterFrameworkTypes();
}  // namespace framework
