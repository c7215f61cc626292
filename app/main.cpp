// scribball: the window (or headless) game. See app/cli.cpp for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/run_loop.hpp"
#include "engine/platform/quit_signals.hpp"

int main(int argc, char** argv) {
  // SIGTERM and SIGINT end the frame loop, so the quit hooks run before the process ends.
  engine::QuitSignals::Install();
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::Main(args, std::cout, std::cerr);
}
