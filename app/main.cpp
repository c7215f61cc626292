// scribball: the window (or headless) game. See app/cli.cpp for the command line.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/run_loop.hpp"
#include "engine/platform/quit_signals.hpp"

int main(int argc, char** argv) {
  // SIGTERM and SIGINT end the frame loop, so the quit hooks run before the process ends.
  engine::QuitSignals::Install();
  // A write past the file-size limit fails with an error the saves report, instead of
  // the signal ending the game.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::Main(args, std::cout, std::cerr);
}
