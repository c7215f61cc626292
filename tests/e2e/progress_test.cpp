// Progress of the whole game: killed at random moments while a level's recorded solution
// finishes it, the finish (the level completed) and the next level's unlock are stored
// together or not at all, and the store is never damaged (SCRIBBALL_CRASH_RUNS sets the
// number of kills: a few dozen by default; run it with 500 or more by hand). Instances
// started at once on one data folder all save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/settings_store.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using testing_support::TempDir;

namespace {

struct Stored {
  bool completed = false, unlocked = false, damaged = false;
};

Stored ReadProgress(const std::filesystem::path& dataDir) {
  engine::Log::Clear();
  Stored s;
  engine::SettingsStore store(dataDir / "settings.db");
  s.completed = store.GetInt("CompletedCLASSIC1", 0) == 1;
  s.unlocked = store.GetInt("UnLockCLASSIC2", 0) == 1;
  s.damaged = !store.movedAside().empty() || !engine::Log::Texts(engine::LogLevel::WARNING).empty();
  return s;
}

int Wait(int pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

TEST(FinishCrashTest, AKilledFinishIsStoredWholeOrNotAtAll) {
  std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
  std::string solution = (testing_support::SourceAssets() / "solutions" / "Level1.json").string();
  const char* env = std::getenv("SCRIBBALL_CRASH_RUNS");
  int runs = env && *env ? std::atoi(env) : 30;
  engine::Log::SetEchoLevel(engine::LogLevel::ERROR);

  // Whole runs: how long one takes (the second, once caches are warm), and that it
  // stores the finish.
  long length = 0;
  for (int warm = 0; warm < 2; ++warm) {
    auto start = std::chrono::steady_clock::now();
    TempDir whole("scribball-crash");
    int pid = testing_support::StartProgram(
        app, {"--headless", "--data-dir", whole.path().string(), "--replay", solution});
    ASSERT_GT(pid, 0);
    int status = Wait(pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    length = std::chrono::duration_cast<std::chrono::microseconds>(
                 std::chrono::steady_clock::now() - start)
                 .count();
    Stored done = ReadProgress(whole.path());
    ASSERT_TRUE(done.completed && done.unlocked);
  }

  std::mt19937 rng(std::random_device{}());
  // Every fifth kill at any moment of the run; the others close around the moment the
  // finish is stored: a kill that found it stored moves the next one earlier, one that
  // found nothing moves it later, each with some jitter.
  long step = std::max(length / 50, 200L), around = length * 9 / 10;
  std::uniform_int_distribution<long> anytime(0, length), jitter(-3 * step, 3 * step);
  int partial = 0, stored = 0, nothing = 0, damaged = 0;
  for (int run = 0; run < runs; ++run) {
    TempDir data("scribball-crash");
    int pid = testing_support::StartProgram(
        app, {"--headless", "--data-dir", data.path().string(), "--replay", solution});
    ASSERT_GT(pid, 0);
    bool close = run % 5 != 0;
    long delay = close ? std::max(0L, around + jitter(rng)) : anytime(rng);
    usleep(static_cast<useconds_t>(delay));
    kill(pid, SIGKILL);
    Wait(pid);
    Stored s = ReadProgress(data.path());
    if (s.damaged) ++damaged;
    if (s.completed != s.unlocked)
      ++partial;
    else if (s.completed)
      ++stored;
    else
      ++nothing;
    if (close) around = std::max(0L, around + (s.completed ? -step : step));
  }
  std::printf("%d kills: %d stored whole, %d stored nothing, %d partly stored, %d damaged\n", runs,
              stored, nothing, partial, damaged);
  EXPECT_EQ(partial, 0);
  EXPECT_EQ(damaged, 0);
}

TEST(FinishCrashTest, InstancesStartedAtOnceAllSaveTheirFinish) {
  std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
  std::string solution = (testing_support::SourceAssets() / "solutions" / "Level1.json").string();
  for (int round = 0; round < 2; ++round) {
    TempDir data("scribball-instances");
    std::vector<testing_support::AppResult> results(8);
    std::vector<std::thread> instances;
    for (auto& result : results)
      instances.emplace_back([&] {
        result = testing_support::RunProgram(
            app, {"--headless", "--data-dir", data.path().string(), "--replay", solution});
      });
    for (auto& t : instances) t.join();
    for (auto& r : results) {
      EXPECT_EQ(r.exitCode, 0) << r.err;
      EXPECT_EQ(r.err.find("settings store"), std::string::npos) << r.err;
    }
    Stored s = ReadProgress(data.path());
    EXPECT_TRUE(s.completed && s.unlocked && !s.damaged);
  }
}
