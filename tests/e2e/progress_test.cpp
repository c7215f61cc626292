// Progress of the whole game: killed at random moments while a level's recorded solution
// finishes it, the finish (the level completed) and the next level's unlock are stored
// together or not at all, and the store is never damaged (SCRIBBALL_CRASH_RUNS sets the
// number of kills: a few dozen by default; run it with 500 or more by hand). Instances
// started at once on one data folder all save. A store that another program holds when
// the finish comes keeps the finish until it can store it (also while the game quits),
// and a run that could not store it exits 3.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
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

namespace {

// Another program's exclusive transaction on the store, held until Release.
class HeldStore {
 public:
  explicit HeldStore(const std::filesystem::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    held_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldStore() {
    Release();
    sqlite3_close(db_);
  }
  bool held() const { return held_; }
  void Release() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

testing_support::AppResult ReplayLevel2(const std::filesystem::path& dataDir) {
  std::string solution = (testing_support::SourceAssets() / "solutions" / "Level2.json").string();
  return testing_support::RunProgram(
      testing_support::AppPath(SCRIBBALL_APP_PATH),
      {"--headless", "--data-dir", dataDir.string(), "--replay", solution});
}

}  // namespace

// The store is held by another program from before the level starts. Released while the
// game waits at quit (well after the run itself has ended), the finish is stored and the
// run succeeds; held past that wait, the run says progress was lost and exits 3.
TEST(BusyStoreTest, AFinishIsKeptUntilStoredAndARunThatLostItFails) {
  engine::Log::SetEchoLevel(engine::LogLevel::ERROR);
  TempDir data("scribball-busy");
  const auto file = data.path() / "settings.db";
  auto start = std::chrono::steady_clock::now();
  auto first = ReplayLevel2(data.path());  // makes the store, and measures a run
  ASSERT_EQ(first.exitCode, 0) << first.err;
  auto length = std::chrono::steady_clock::now() - start;
  std::filesystem::remove_all(data.path());
  std::filesystem::create_directories(data.path());
  {
    engine::SettingsStore make(file);
    make.SetInt("Music", 1);
  }
  auto completed = [&] {
    engine::SettingsStore store(file);
    return store.GetInt("CompletedCLASSIC2", 0) == 1 && store.GetInt("UnLockCLASSIC3", 0) == 1;
  };

  for (bool releasedInTime : {true, false}) {
    SCOPED_TRACE(releasedInTime ? "released while the game quits" : "held past the wait");
    HeldStore other(file);
    ASSERT_TRUE(other.held());
    testing_support::AppResult run;
    std::thread game([&] { run = ReplayLevel2(data.path()); });
    if (releasedInTime) {
      // Past the run's own length and the single wait a commit makes, within the wait at
      // quit (a run slower than the first one finds the store free while it plays, which
      // must store the finish as well).
      std::this_thread::sleep_for(length + std::chrono::milliseconds(3000));
      other.Release();
    }
    game.join();
    other.Release();
    if (releasedInTime) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_TRUE(completed());
    } else {
      EXPECT_EQ(run.exitCode, 3) << run.err;
      EXPECT_NE(run.err.find("could not be saved: progress is lost"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("scribball: progress could not be saved\n"), std::string::npos);
      EXPECT_FALSE(completed());
    }
    engine::SettingsStore reset(file);
    reset.SetInt("CompletedCLASSIC2", 0);
    reset.SetInt("UnLockCLASSIC3", 0);
  }
}
