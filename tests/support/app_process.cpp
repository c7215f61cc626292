/*
 * Launches a program through posix_spawn with a null-terminated argument vector and this process's
 * environment. One path sends output to scratch files, waits for the child to end and reads the
 * files back; the other discards output and returns at once with the process id. In both, the
 * child reads end of file from /dev/null, so it cannot block on input.
 */
#include "tests/support/app_process.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/harness.hpp"

extern char** environ;

namespace testing_support {

std::string AppPath(const char* builtIn) {
  // A variable that is set but empty counts as unset, so the built-in path still applies.
  if (const char* env = std::getenv("SCRIBBALL_APP"); env && *env) return env;
  return builtIn ? builtIn : "";
}

AppResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  // Must outlive the reads below, since its destructor deletes both files.
  TempDir scratch("scribball-child");
  auto outFile = scratch.path() / "out", errFile = scratch.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers reach into the strings of `all`, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  AppResult result;
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    result.err = "cannot start " + program;
    return result;
  }
  int status = 0;
  // A signal can interrupt the wait, so EINTR means try again.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal skips this and keeps exitCode at -1.
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  auto slurp = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  result.out = slurp(outFile);
  result.err = slurp(errFile);
  return result;
}

int StartProgram(const std::string& program, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Nothing here waits for the child, so reaping it is left to the caller.
  return rc == 0 ? pid : -1;
}

}  // namespace testing_support
