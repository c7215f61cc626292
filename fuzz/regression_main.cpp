// Runs one fuzz target over every file of its corpus, as the libFuzzer program would run
// them one by one; a fault aborts (the targets check their own rules), so the test fails.
//   fuzz_regression TARGET CORPUS_FOLDER
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "regression_targets.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: fuzz_regression TARGET CORPUS_FOLDER\n");
    return 2;
  }
  std::string name = argv[1];
  auto target = std::find_if(FuzzTargets().begin(), FuzzTargets().end(),
                             [&](const FuzzTarget& t) { return t.name == name; });
  if (target == FuzzTargets().end()) {
    std::fprintf(stderr, "fuzz_regression: no target \"%s\"\n", name.c_str());
    return 2;
  }
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(argv[2], ec))
    if (entry.is_regular_file()) files.push_back(entry.path());
  if (ec || files.empty()) {
    std::fprintf(stderr, "fuzz_regression: no corpus in \"%s\"\n", argv[2]);
    return 2;
  }
  std::sort(files.begin(), files.end());
  for (auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
    target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%s: %zu inputs ran clean\n", name.c_str(), files.size());
  return 0;
}
