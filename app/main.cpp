// scribball: the window (or headless) game. See app/cli.cpp for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "app/run_loop.hpp"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::Main(args, std::cout, std::cerr);
}
