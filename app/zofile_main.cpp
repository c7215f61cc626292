// zofile: the store file tool. See app/zofile.hpp.
#include <signal.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/zofile.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A write past the file-size limit is an error line, not the end of the process.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::ZofileMain(args, std::cin, std::cout, std::cerr);
}
