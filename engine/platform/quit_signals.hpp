#pragma once
// The process asked to quit (SIGTERM, SIGINT): the signal only raises a flag, and the
// backends' PollEvents answer it as a closed window, so the frame loop ends and the
// quit hooks run before the process does. A second signal of the same kind ends the
// process at once, as without a handler.
namespace engine {

struct QuitSignals {
  // Installs the handlers (once; later calls do nothing).
  static void Install();
  static bool Received();
  // Test-only: forget a received signal.
  static void ResetForTests();
};

}  // namespace engine
