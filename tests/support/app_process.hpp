#pragma once
// Runs the built scribball app as a child process and collects what it said.
#include <string>
#include <vector>

namespace testing_support {

struct AppResult {
  int exitCode = -1;  // -1: did not exit normally
  std::string out, err;
};

// The app's path: $SCRIBBALL_APP, else the path given at build time (empty if none).
std::string AppPath(const char* builtIn = nullptr);

// Starts the program with the arguments (no shell), waits, returns its exit code and
// output. The child's standard input is empty.
AppResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// The same with standard output and error on a terminal of their own (both read as `err`).
AppResult RunProgramOnTerminal(const std::string& program, const std::vector<std::string>& args);

// Starts the program without waiting, its input empty and its output discarded; the
// process id, or -1 when it could not start.
int StartProgram(const std::string& program, const std::vector<std::string>& args);

}  // namespace testing_support
