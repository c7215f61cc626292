// zofile: the store file tool. See app/zofile.hpp.
#include <iostream>
#include <string>
#include <vector>

#include "app/zofile.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return app::ZofileMain(args, std::cin, std::cout, std::cerr);
}
