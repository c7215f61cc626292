#include "engine/platform/quit_signals.hpp"

#include <atomic>
#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t received = 0;
std::atomic<bool> installed{false};

extern "C" void OnQuitSignal(int) {
  received = 1;
}

}  // namespace

void QuitSignals::Install() {
  if (installed.exchange(true)) return;
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  // The handler goes after the first signal: a second one ends the process.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool QuitSignals::Received() {
  return received != 0;
}

void QuitSignals::ResetForTests() {
  received = 0;
}

}  // namespace engine
