#pragma once

namespace game {
// Registers every described class of the game (idempotent).
void RegisterGameTypes();
}  // namespace game
