#pragma once
// The game's own executable started again as a child process (a proof's replay, the strokes
// that rate a level), with its output into a file, and a scratch folder for what it reads
// and writes. None of this exists on the page: there is no child process there.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace app {

#ifndef __EMSCRIPTEN__
// The child's id, or -1 when it could not be started. args[0] is the name it is given.
pid_t SpawnChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                 const std::filesystem::path& output);
// Its exit status once it has ended (-1 when a signal ended it); nothing while it runs.
std::optional<int> ChildExit(pid_t child);
// Waits for its exit status; one still running after `limit` is killed: nothing.
std::optional<int> WaitForChild(pid_t child, std::chrono::milliseconds limit);

// A folder of its own under the system's temporary folder, removed when it goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};
#endif

}  // namespace app
