/*
 * Runs a program as a child process in one of three ways: wait and read its output from files,
 * wait and read it from a pseudo-terminal, or start it and return at once. Each way lists the
 * child's descriptor redirections, then hands them to Spawn, which applies them through
 * posix_spawn. The two waiting ways reap the child themselves, while a child started without
 * waiting is left to the caller, who gets its process id.
 */
#include "tests/support/app_process.hpp"

#include <fcntl.h>
#include <pty.h>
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

namespace {
// Starts the program with its name first in its arguments; consumes the file actions.
int Spawn(const std::string& program, const std::vector<std::string>& args,
          posix_spawn_file_actions_t& actions, pid_t& pid) {
  // argv points into these strings, so `all` must stay alive and unchanged until posix_spawn
  // returns.
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc;
}
}  // namespace

std::string AppPath(const char* builtIn) {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SCRIBBALL_APP"); env && *env) return env;
  return builtIn ? builtIn : "";
}

AppResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  // Output goes to files, so a child that writes a lot cannot stall on a full pipe while this
  // function waits. The folder goes when the function returns, so both files are read before that.
  TempDir scratch("scribball-child");
  auto outFile = scratch.path() / "out", errFile = scratch.path() / "err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  AppResult result;
  pid_t pid = 0;
  int rc = Spawn(program, args, actions, pid);
  if (rc != 0) {
    result.err = "cannot start " + program;
    return result;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal keeps the default -1.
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

AppResult RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args) {
  AppResult result;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    result.err = "no terminal";
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, slave, 1);
  posix_spawn_file_actions_adddup2(&actions, slave, 2);
  posix_spawn_file_actions_addclose(&actions, master);
  pid_t pid = 0;
  int rc = Spawn(program, args, actions, pid);
  // The parent's copy of the slave side must go before the loop: while a copy is open anywhere,
  // read on the master blocks instead of reporting the end.
  close(slave);
  if (rc != 0) {
    close(master);
    result.err = "cannot start " + program;
    return result;
  }
  // Read until the child's side closes (EIO on Linux), then collect its status.
  char buffer[4096];
  for (;;) {
    ssize_t n = read(master, buffer, sizeof buffer);
    if (n > 0) {
      result.err.append(buffer, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  close(master);
  int status = 0;
  // Waiting comes after the reading, since a child facing a full terminal buffer would block and
  // never exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

int StartProgram(const std::string& program, const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = Spawn(program, args, actions, pid);
  return rc == 0 ? pid : -1;
}

}  // namespace testing_support
