// The file store from outside: the app quits cleanly on SIGTERM and SIGINT (its quit
// handlers save the opened records), and the zofile tool reads, writes, enciphers and
// deciphers store files with its exit codes; eight writers of one file at once, some
// killed, leave one whole record, and the next start clears what the killed ones left;
// a file-size limit makes saves fail with an error line, not a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/zofile.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/env_var.hpp"
#include "tests/support/harness.hpp"

// POSIX leaves the declaration of environ to the program; it is handed to posix_spawn so that the
// app inherits the test's environment.
extern char** environ;

using testing_support::RunProgram;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

struct Zofile {
  int code;
  std::string out, err;
};

// Runs the tool's main function inside the test process on string streams, so that exit code,
// output and error text come back without a child process.
Zofile RunZofile(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = app::ZofileMain(args, in, out, err);
  return {code, out.str(), err.str()};
}

// The program started with its standard input read from a file, its output discarded.
pid_t Start(const std::string& program, const std::vector<std::string>& args,
            const fs::path& input = "/dev/null", const fs::path& errors = "/dev/null") {
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// The program run under a file-size limit of `blocks`, its output through a pipe (which
// the limit does not bound); the output ends with "exit=N", the program's exit status as
// the shell saw it (above 128 for a signal).
std::string RunLimited(int blocks, const std::string& program, std::vector<std::string> args,
                       const std::string& input = "/dev/null") {
  args.insert(args.begin(), {"-c",
                             "( ulimit -f " + std::to_string(blocks) + " && \"$0\" \"$@\" < " +
                                 input + "; echo \"exit=$?\" ) 2>&1 | cat",
                             program});
  return RunProgram("/bin/sh", args).out;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class F>
bool WaitFor(F&& done) {
  // 2000 tries with 5 ms between them give at least 10 seconds. The call after the loop catches a
  // condition that came true during the last sleep.
  for (int i = 0; i < 2000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return done();
}

TEST(QuitSignals, RunTheQuitHandlersBeforeTheProcessEnds) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempDir data;
    const fs::path file = data.path() / "(DataDemo).zo";
    pid_t pid = Start(testing_support::AppPath(SCRIBBALL_APP_PATH),
                      {"--headless", "--scene", "FileDemoScene", "--frames", "100000000",
                       "--data-dir", data.path().string()});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(file); }));
    // The record's automatic save on quit writes the file again.
    fs::remove(file);
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(file));
    Zofile read = RunZofile({"read", file.string()});
    EXPECT_EQ(read.out, "{\"gold\":0}\n");
  }
}

TEST(Zofile, ReadsWhatTheDemoWroteAndWritesWhatItReads) {
  TempDir data;
  auto run = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                        {"--headless", "--scene", "FileDemoScene", "--frames", "2", "--data-dir",
                         data.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const fs::path file = data.path() / "(DataDemo).zo";
  auto tool = RunProgram(SCRIBBALL_ZOFILE_PATH, {"read", file.string()});
  EXPECT_EQ(tool.exitCode, 0) << tool.err;
  EXPECT_EQ(tool.out, "{\"gold\":0}\n");

  // A bare name is the data folder's file (the current folder has none of that name).
  const std::vector<std::string> inData = {"--data-dir", data.path().string()};
  Zofile write =
      RunZofile({inData[0], inData[1], "write", "(DataDemo).zo"}, "{ \"gold\" : 1500 }\n");
  EXPECT_EQ(write.code, 0) << write.err;
  EXPECT_EQ(RunZofile({"read", file.string()}).out, "{\"gold\":1500}\n");
  EXPECT_EQ(RunZofile({inData[0], inData[1], "read", "(DataDemo).zo"}).out, "{\"gold\":1500}\n");
  run = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                   {"--headless", "--scene", "FileDemoScene", "--frames", "2", "--data-dir",
                    data.path().string()});
  EXPECT_NE(run.err.find("] 1500\n"), std::string::npos) << run.err;

  Zofile encrypted = RunZofile({"encrypt"}, "{\"gold\":0}");
  ASSERT_EQ(encrypted.code, 0);
  // The same bytes as the demo's untouched record.
  EXPECT_EQ(engine::WriteNrbfString(encrypted.out.substr(0, encrypted.out.size() - 1)),
            ReadBytes(data.path() / "(DataDemo)anotherData.zo"));
  Zofile decrypted = RunZofile({"decrypt"}, encrypted.out);
  EXPECT_EQ(decrypted.code, 0);
  EXPECT_EQ(decrypted.out, "{\"gold\":0}");
}

// On a first run the user's data folder does not exist yet: the store makes it, and zofile
// finds the file there by its bare name.
TEST(Zofile, AFirstRunMakesTheDataFolderWhereABareNameIsRead) {
  TempDir home;
  testing_support::EnvVar xdg("XDG_DATA_HOME", (home.path() / "share").string().c_str());
  auto run = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                        {"--headless", "--scene", "FileDemoScene", "--frames", "2"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;
  Zofile read = RunZofile({"read", "(DataDemo).zo"});
  EXPECT_EQ(read.code, 0) << read.err;
  EXPECT_EQ(read.out, "{\"gold\":0}\n");
}

TEST(Zofile, FailuresAreOneLineNamingTheFileWithTheirExitCode) {
  TempDir scratch;
  auto damaged = scratch.Write("damaged.zo", "not a stream");
  auto settings =
      scratch.Write("short.json", R"({"passwordHash": "x", "saltKey": "y", "viKey": "z"})");
  auto other = scratch.Write(
      "other.json",
      R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars."})");
  auto good = scratch.path() / "good.zo";
  auto fifo = scratch.path() / "pipe.zo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(RunZofile({"write", good.string()}, "{\"gold\":3}").code, 0);
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "{\"a\":";
  deep += "1" + std::string(100000, '}');
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string named;
  };
  for (const Case& c : std::vector<Case>{
           {{}, "", app::kZofileUsage, "no command"},
           {{"frobnicate"}, "", app::kZofileUsage, "frobnicate"},
           {{"read"}, "", app::kZofileUsage, "read"},
           {{"encrypt", "extra"}, "", app::kZofileUsage, "encrypt"},
           {{"--settings"}, "", app::kZofileUsage, "--settings"},
           {{"read", "x.zo", "--data-dir"}, "", app::kZofileUsage, "--data-dir"},
           {{"--data-dir", scratch.path().string(), "read", "none.zo"},
            "",
            app::kZofileUnreadable,
            (scratch.path() / "none.zo").string()},
           {{"--bogus", "encrypt"}, "", app::kZofileUsage, "--bogus"},
           {{"read", damaged.string()}, "", app::kZofileUnreadable, damaged.string()},
           {{"read", (scratch.path() / "none.zo").string()}, "", app::kZofileUnreadable, "none.zo"},
           {{"--settings", other.string(), "read", good.string()},
            "",
            app::kZofileUnreadable,
            good.string()},
           {{"--settings", settings.string(), "encrypt"},
            "x",
            app::kZofileUnreadable,
            settings.string()},
           {{"decrypt"}, "not base64!", app::kZofileUnreadable, "standard input"},
           {{"write", good.string()}, "[1, 2]", app::kZofileUnreadable, "standard input"},
           {{"read", "/dev/zero"}, "", app::kZofileUnreadable, "/dev/zero: not a regular file"},
           {{"read", fifo.string()}, "", app::kZofileUnreadable, "pipe.zo: not a regular file"},
           {{"write", good.string()},
            deep,
            app::kZofileUnreadable,
            "standard input: /a/a/a/a/a/a/a/a/a/a/a/a"},
           {{"write", good.string()}, deep, app::kZofileUnreadable, "nested deeper than 256"},
           {{"write", good.string()},
            R"({"gold": 1, "gold": 2})",
            app::kZofileUnreadable,
            "standard input: /gold: key \"gold\" given twice in one object"},
           {{"write", (scratch.path() / "no/folder.zo").string()},
            "{}",
            app::kZofileUnreadable,
            "folder.zo"}}) {
    Zofile r = RunZofile(c.args, c.input);
    SCOPED_TRACE(r.err);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    EXPECT_NE(r.err.find(c.named), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  // The failed write left the good file as it was.
  EXPECT_EQ(RunZofile({"read", good.string()}).out, "{\"gold\":3}\n");
  EXPECT_EQ(RunZofile({"--help"}).code, 0);
}

// Eight zofile writes of one store file at once (records of 200 and 300 KB, in turn),
// some of them killed at random moments: every write that was not killed succeeds, and
// the file holds one whole record after every round. The next start of the game clears
// the temporary files the killed writes left, and reads the record.
TEST(StoreFileCrashTest, EightWritersAtOnceAndKillsLeaveOneWholeRecord) {
  TempDir data;
  const fs::path file = data.path() / "(DataDemo).zo";
  const std::vector<std::string> records = {
      "{\"gold\":1,\"pad\":\"" + std::string(200000, 'a') + "\"}",
      "{\"gold\":2,\"pad\":\"" + std::string(300000, 'b') + "\"}"};
  TempDir inputsDir;  // of this run alone: parallel runs must not share the inputs
  const std::vector<fs::path> inputs = {inputsDir.Write("small.json", records[0]),
                                        inputsDir.Write("large.json", records[1])};
  auto errorsOf = [&](int n) { return inputsDir.path() / ("writer-" + std::to_string(n)); };
  std::mt19937 rng(std::random_device{}());
  int killed = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<pid_t> writers;
    for (int n = 0; n < 8; ++n)
      writers.push_back(
          Start(SCRIBBALL_ZOFILE_PATH, {"write", file.string()}, inputs[n % 2], errorsOf(n)));
    std::vector<bool> kill(8, false);
    if (round % 2 == 1) {
      for (int k = 0; k < 3; ++k) kill[rng() % 8] = true;
      usleep(static_cast<useconds_t>(rng() % 30000));
      for (int n = 0; n < 8; ++n)
        if (kill[n]) ::kill(writers[n], SIGKILL);
    }
    for (int n = 0; n < 8; ++n) {
      ASSERT_GT(writers[n], 0);
      int status = 0;
      ASSERT_EQ(waitpid(writers[n], &status, 0), writers[n]);
      if (WIFSIGNALED(status))
        ++killed;
      else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "writer " << n << " ended with " << status << ": "
                      << ReadBytes(errorsOf(n));
    }
    if (!fs::exists(file)) continue;  // every write of the first round killed before its rename
    Zofile read = RunZofile({"read", file.string()});
    ASSERT_EQ(read.code, 0) << read.err;
    EXPECT_TRUE(read.out == records[0] + "\n" || read.out == records[1] + "\n");
  }
  std::printf("%d writes killed\n", killed);
  auto run = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                        {"--headless", "--scene", "FileDemoScene", "--frames", "2", "--data-dir",
                         data.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.err.find("] 1\n") != std::string::npos ||
              run.err.find("] 2\n") != std::string::npos)
      << run.err;
  for (auto& entry : fs::directory_iterator(data.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// Under a file-size limit the game's saves fail with error lines and the game ends as
// usual; zofile says the file is too large in one line.
TEST(StoreFileCrashTest, AFileSizeLimitIsAnErrorNotASignal) {
  TempDir data;
  std::string app = RunLimited(0, testing_support::AppPath(SCRIBBALL_APP_PATH),
                               {"--headless", "--scene", "FileDemoScene", "--frames", "2",
                                "--data-dir", data.path().string()});
  EXPECT_NE(app.find("Can't write the new file"), std::string::npos) << app;
  EXPECT_NE(app.find("File too large"), std::string::npos) << app;
  EXPECT_EQ(app.find("serializable"), std::string::npos) << app;
  EXPECT_LT(std::stoi(app.substr(app.rfind("exit=") + 5)), 128) << "ended by a signal";
  std::string tool =
      RunLimited(0, SCRIBBALL_ZOFILE_PATH, {"write", (data.path() / "x.zo").string()},
                 data.Write("record.json", "{}").string());
  EXPECT_EQ(tool, "zofile: " + (data.path() / "x.zo").string() +
                      ": cannot write: File too large\nexit=1\n");
}

TEST(Zofile, CheckNamesADamagedCipherSettingsFile) {
  testing_support::ScratchAssets assets;
  // Only viKey is wrong, with 5 characters instead of 16; the other two values match those of
  // other.json above.
  assets.Write(
      "settings/cipher.json",
      R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "short"})");
  auto r = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                      {"--check", "--assets", assets.path().string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("assets/settings/cipher.json: /viKey: expected 16 printable ASCII "
                       "characters, got 5 characters\n"),
            std::string::npos)
      << r.err;
}

}  // namespace
