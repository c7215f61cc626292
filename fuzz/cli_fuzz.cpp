// The command line: the input is the arguments, separated by NUL bytes. Parsing either
// gives options within their bounds or one usage line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/platform/backend.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back() += static_cast<char>(data[i]);
  }
  if (size == 0) args.clear();
  app::CommandLine cl = app::ParseCommandLine(args);
  if (cl.action == app::CommandLine::Action::USAGE_ERROR &&
      (cl.error.empty() || cl.error.find('\n') != std::string::npos || cl.error.size() > 400 ||
       engine::ShownText(cl.error) != cl.error))
    std::abort();
  if (cl.options.width > engine::kMaxScreenSide || cl.options.height > engine::kMaxScreenSide)
    std::abort();
  if (cl.options.frames && *cl.options.frames > app::kMaxFrames) std::abort();
  return 0;
}
