// The file store from outside: the app quits cleanly on SIGTERM and SIGINT (its quit
// handlers save the opened records), and the zofile tool reads, writes, enciphers and
// deciphers store files with its exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/zofile.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/env_var.hpp"
#include "tests/support/harness.hpp"

extern char** environ;

using testing_support::RunProgram;
using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

struct Zofile {
  int code;
  std::string out, err;
};

Zofile RunZofile(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  int code = app::ZofileMain(args, in, out, err);
  return {code, out.str(), err.str()};
}

pid_t StartApp(const std::vector<std::string>& args) {
  std::string program = testing_support::AppPath(SCRIBBALL_APP_PATH);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class F>
bool WaitFor(F&& done) {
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
    pid_t pid = StartApp({"--headless", "--scene", "FileDemoScene", "--frames", "100000000",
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

TEST(Zofile, CheckNamesADamagedCipherSettingsFile) {
  testing_support::ScratchAssets assets;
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
