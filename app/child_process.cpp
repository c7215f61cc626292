/*
 * Starts a program with its output sent to a file, and watches it without blocking or up to a time
 * limit. A child id from SpawnChild goes to ChildExit or WaitForChild, and once either has
 * reported the end, the child is reaped and the id must not be used again.
 */
#include "app/child_process.hpp"

#ifndef __EMSCRIPTEN__
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace app {

namespace fs = std::filesystem;

pid_t SpawnChild(const fs::path& program, const std::vector<std::string>& args,
                 const fs::path& output) {
  // argv needs writable, null-terminated strings, so the arguments are copied and the copy
  // outlives the spawn call.
  std::vector<std::string> kept = args;
  std::vector<char*> argv;
  for (auto& a : kept) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Runs after the open above, so both streams share one file and one write position.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = 0;
  int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

std::optional<int> ChildExit(pid_t child) {
  int status = 0;
  pid_t done = ::waitpid(child, &status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return std::nullopt;
  if (done < 0) return -1;  // not ours, or reaped already
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<int> WaitForChild(pid_t child, std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (std::optional<int> status = ChildExit(child)) return status;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      // The blocking wait after the kill collects the child, so no zombie stays behind.
      int status = 0;
      ::waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

ScratchFolder::ScratchFolder(const std::string& prefix) {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
  // mkdtemp writes the real name over the X's in place. On failure the path stays empty, which
  // callers test for and the destructor skips.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace app
#endif
