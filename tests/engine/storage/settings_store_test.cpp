// The settings store: values under text keys that survive a reopen, damaged databases
// moved aside with one warning, a folder that cannot be written, a store that can only be
// read, instances started at once, and commits that land whole and are durable when they
// return even if the process is killed right after or the disk is full.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/settings_store.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

std::vector<std::string> Warnings() {
  return Log::Texts(LogLevel::WARNING);
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files next to the database that hold a moved-aside copy.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> out;
  for (auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos &&
        e.path().filename().string().find("-wal") == std::string::npos &&
        e.path().filename().string().find("-shm") == std::string::npos)
      out.push_back(e.path());
  return out;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return result;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEchoLevel(LogLevel::ERROR);
    Log::Clear();
  }
  TempDir dir{"scribball-settings"};
  std::filesystem::path file = dir.path() / "settings.db";
};

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveAReopen) {
  const std::vector<std::pair<std::string, int>> values = {{"Level1Stars", 3},
                                                           {"sound", 0},
                                                           {"", 1},
                                                           {"quote's \"key\"", -7},
                                                           {"k\xc3\xa9y \xe2\x98\x85", INT_MAX},
                                                           {std::string("nul\0key", 7), INT_MIN},
                                                           {"nul", 5}};
  {
    SettingsStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("Level1Stars", 42), 42);
    EXPECT_FALSE(store.HasKey("Level1Stars"));
    for (auto& [k, v] : values) store.SetInt(k, v);
    store.SetInt("sound", 1);  // overwritten
    store.SetInt("sound", 0);
    EXPECT_EQ(store.GetInt("Level1Stars", 42), 3);
  }
  SettingsStore again(file);
  for (auto& [k, v] : values) {
    EXPECT_TRUE(again.HasKey(k)) << k;
    EXPECT_EQ(again.GetInt(k, 12345), v) << k;
  }
  EXPECT_EQ(again.GetInt("missing", -1), -1);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

TEST_F(SettingsStoreTest, TheRuntimeStoreLivesInTheDataFolder) {
  {
    Harness h(HarnessOptions{{}, dir.path()});
    EXPECT_EQ(Settings::GetInt("coins"), 0);
    Settings::SetInt("coins", 250);
    EXPECT_TRUE(Settings::HasKey("coins"));
  }
  Harness h(HarnessOptions{{}, dir.path()});
  EXPECT_EQ(Settings::GetInt("coins", 1), 250);
  EXPECT_EQ(h->settings().file(), file);
}

TEST_F(SettingsStoreTest, AGarbageFileIsMovedAsideWithOneWarning) {
  const std::string garbage = "this is no database, just words that were written here by mistake\n";
  dir.Write("settings.db", garbage);
  {
    SettingsStore store(file);
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.GetInt("anything", 9), 9);
    store.SetInt("fresh", 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("was moved to"), std::string::npos) << Warnings()[0];
    EXPECT_EQ(store.movedAside().parent_path(), dir.path());
  }
  auto aside = MovedAside(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadAll(aside[0]), garbage);  // renamed, not deleted
  Log::Clear();
  SettingsStore again(file);
  EXPECT_EQ(again.GetInt("fresh", 0), 1);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SettingsStoreTest, CorruptPagesBehindAGoodHeaderAreMovedAside) {
  {
    SettingsStore store(file);
    for (int i = 0; i < 2000; ++i) store.SetInt("key number " + std::to_string(i), i);
  }
  ASSERT_FALSE(std::filesystem::exists(dir.path() / "settings.db-wal"));  // checkpointed on close
  auto size = std::filesystem::file_size(file);
  ASSERT_GT(size, 8192u);
  {
    // Keep the first page (header and schema), scramble everything after it.
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    std::mt19937 rng(7);
    f.seekp(4096);
    for (auto i = 4096u; i < size; ++i) f.put(static_cast<char>(rng()));
  }
  ASSERT_EQ(ReadAll(file).substr(0, 15), "SQLite format 3");
  SettingsStore store(file);
  EXPECT_TRUE(store.persistent());
  EXPECT_FALSE(store.readOnly());
  EXPECT_EQ(store.GetInt("key number 5", -1), -1);
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
  store.SetInt("after", 2);
  EXPECT_EQ(store.GetInt("after", 0), 2);
}

// Random bytes over one page of a store of 3,000 values: the file is moved aside as before,
// and every row still readable in it comes back in the fresh store, with one warning
// that says how many were kept and lost. Whichever page it is (the table's, its index's,
// an inner one), the lost values are at most a page's worth and every kept value is right.
TEST_F(SettingsStoreTest, OneDamagedPageLosesOnlyItsOwnRows) {
  constexpr int kRows = 3000;
  {
    SettingsStore store(file);
    for (int i = 0; i < kRows; ++i) store.SetInt("CompletedCLASSIC" + std::to_string(i), i);
  }
  const std::string whole = ReadAll(file);
  const size_t pages = whole.size() / 4096;
  ASSERT_GT(pages, 20u);
  std::mt19937 rng(11);
  for (size_t page : {size_t{1}, size_t{2}, pages / 3, pages / 2, pages - 2, pages - 1}) {
    SCOPED_TRACE("page " + std::to_string(page));
    for (auto& aside : MovedAside(dir.path())) std::filesystem::remove(aside);
    std::string damaged = whole;
    for (size_t i = page * 4096; i < (page + 1) * 4096; ++i) damaged[i] = static_cast<char>(rng());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
    Log::Clear();
    int kept = 0, someKept = -1;
    {
      SettingsStore store(file);
      EXPECT_TRUE(store.persistent());
      for (int i = 0; i < kRows; ++i) {
        int v = store.GetInt("CompletedCLASSIC" + std::to_string(i), -1);
        if (v == -1) continue;
        EXPECT_EQ(v, i);
        ++kept;
        someKept = i;
      }
      EXPECT_GE(kept, kRows - 200);
      ASSERT_EQ(Warnings().size(), 1u);
      EXPECT_NE(Warnings()[0].find("was moved to"), std::string::npos);
      EXPECT_NE(Warnings()[0].find(std::to_string(kept) + " saved value(s) were read back"),
                std::string::npos)
          << Warnings()[0];
      EXPECT_NE(Warnings()[0].find(", " + std::to_string(kRows - kept) + " lost"),
                std::string::npos)
          << Warnings()[0];
    }
    EXPECT_EQ(MovedAside(dir.path()).size(), 1u);
    EXPECT_EQ(IntegrityCheck(file), "ok");
    Log::Clear();
    SettingsStore again(file);  // what was read back is stored for good
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(again.GetInt("CompletedCLASSIC" + std::to_string(someKept), -1), someKept);
  }
}

// RaiseInt keeps the higher of the stored value and the new one, compared when it is
// committed: with another instance's value stored meanwhile as well.
TEST_F(SettingsStoreTest, RaiseIntKeepsTheHigherValueAsStored) {
  SettingsStore store(file);
  store.RaiseInt("Star1", 1);
  store.RaiseInt("Star1", 0);  // lower, in the same frame
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(store.GetInt("Star1", -1), 1);
  {
    SettingsStore other(file);
    other.SetInt("Star1", 2);
    other.SetInt("Star2", 2);
  }
  store.RaiseInt("Star1", 1);
  store.RaiseInt("Star2", 0);
  store.SetInt("Star3", 2);
  store.RaiseInt("Star3", 1);  // after a plain write: the higher one, written plainly
  ASSERT_TRUE(store.Commit());
  EXPECT_EQ(store.GetInt("Star1", -1), 2);  // read back from the database
  EXPECT_EQ(store.GetInt("Star2", -1), 2);
  SettingsStore fresh(file);
  EXPECT_EQ(fresh.GetInt("Star1", -1), 2);
  EXPECT_EQ(fresh.GetInt("Star3", -1), 2);
}

// Another program holds the database: a commit fails and keeps its writes (RETRYING);
// Flush waits its bound and then gives them up with an error (LOST); a store that is not
// persistent loses what is written too.
TEST_F(SettingsStoreTest, WritesAStoreCannotTakeAreTold) {
  SettingsStore store(file);
  EXPECT_EQ(store.saveState(), SettingsStore::SaveState::SAVED);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("CompletedCLASSIC2", 1);
  EXPECT_FALSE(store.Commit());
  EXPECT_EQ(store.saveState(), SettingsStore::SaveState::RETRYING);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(store.Flush(std::chrono::milliseconds(300)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(store.saveState(), SettingsStore::SaveState::LOST);
  EXPECT_EQ(Log::Texts(LogLevel::ERROR).size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  dir.Write("blocked", "a file");
  SettingsStore memory(dir.path() / "blocked" / "settings.db");
  memory.SetInt("k", 1);
  EXPECT_EQ(memory.saveState(), SettingsStore::SaveState::SAVED);  // not written yet
  memory.Commit();
  EXPECT_EQ(memory.saveState(), SettingsStore::SaveState::LOST);
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeWrittenKeepsValuesInMemory) {
  // A plain file where the folder should be: nothing below it can be created, even by
  // a privileged user.
  dir.Write("blocked", "a file");
  SettingsStore store(dir.path() / "blocked" / "scribball" / "settings.db");
  EXPECT_FALSE(store.persistent());
  store.SetInt("stars", 3);
  store.SetInt("stars", 4);
  EXPECT_EQ(store.GetInt("stars", 0), 4);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_NE(Warnings()[0].find("cannot be written"), std::string::npos) << Warnings()[0];
  EXPECT_TRUE(store.movedAside().empty());
}

TEST_F(SettingsStoreTest, SomethingThatCannotBeOpenedIsLeftWhereItIs) {
  // A folder in the database's place is not a damaged database: nothing is moved.
  std::filesystem::create_directories(file);
  SettingsStore store(file);
  EXPECT_FALSE(store.persistent());
  EXPECT_EQ(Warnings().size(), 1u);
  EXPECT_TRUE(std::filesystem::is_directory(file));
  EXPECT_TRUE(MovedAside(dir.path()).empty());
  store.SetInt("k", 1);
  EXPECT_EQ(store.GetInt("k", 0), 1);
}

// A child process writes settings and reports each commit once it returned; the parent
// kills it at a random moment. Every reported write must be there afterwards, and the
// two writes of one commit are there together or not at all.
TEST_F(SettingsStoreTest, AcknowledgedWritesSurviveAKill) {
  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SettingsStore store(file);
      for (int i = round * 100000;; ++i) {
        store.SetInt("k" + std::to_string(i % 500), i);  // overwrites as well as inserts
        store.SetInt("last", i);
        if (!store.Commit()) _exit(2);
        if (write(pipeFds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(pipeFds[1]);
    int acks = 0, last = -1, value = 0;
    int killAfter = std::uniform_int_distribution<int>(1, 300)(rng);
    while (acks < killAfter && read(pipeFds[0], &value, sizeof value) == sizeof value) {
      last = value;
      ++acks;
    }
    usleep(std::uniform_int_distribution<int>(0, 3000)(rng));
    kill(child, SIGKILL);
    // Writes acknowledged before the kill landed still count.
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) last = value;
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_GE(last, round * 100000);

    Log::Clear();
    {
      SettingsStore store(file);
      EXPECT_TRUE(Warnings().empty());
      EXPECT_GE(store.GetInt("last", -1), last);
      int from = std::max(round * 100000, last - 499);
      for (int i = from; i <= last; ++i)
        EXPECT_GE(store.GetInt("k" + std::to_string(i % 500), -1), i) << i;
      int stored = store.GetInt("last", -1);
      EXPECT_EQ(store.GetInt("k" + std::to_string(stored % 500), -1), stored);
    }
    EXPECT_EQ(IntegrityCheck(file), "ok");
  }
}

// Writes wait for Commit; a commit the disk cannot take (a file-size limit stands in for
// a full disk) lands nothing, keeps its writes, and lands them all once there is room.
TEST_F(SettingsStoreTest, ACommitLandsWholeOrNotAtAll) {
  {
    SettingsStore store(file);
    store.SetInt("CompletedCLASSIC1", 1);
    EXPECT_TRUE(store.hasUncommitted());
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.hasUncommitted());
  }
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    Log::SetEcho(false);
    SettingsStore store(file);
    auto size = std::filesystem::file_size(file);
    rlimit limit{static_cast<rlim_t>(size + 8192), RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    store.SetInt("CompletedCLASSIC2", 1);
    for (int i = 0; i < 3000; ++i) store.SetInt("padding " + std::to_string(i), i);
    store.SetInt("UnLockCLASSIC3", 1);
    if (store.Commit()) _exit(3);  // the disk was full: it must not claim success
    if (!store.hasUncommitted() || Log::Texts(LogLevel::WARNING).size() != 1) _exit(4);
    if (store.Commit() || Log::Texts(LogLevel::WARNING).size() != 1) _exit(5);  // told once
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(store.Commit() ? 0 : 6);  // room again: all of it lands
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SettingsStore store(file);
  EXPECT_EQ(store.GetInt("CompletedCLASSIC1", 0), 1);
  EXPECT_EQ(store.GetInt("CompletedCLASSIC2", 0), 1);
  EXPECT_EQ(store.GetInt("UnLockCLASSIC3", 0), 1);
  EXPECT_EQ(store.GetInt("padding 2999", -1), 2999);
  EXPECT_EQ(IntegrityCheck(file), "ok");
}

// Eight instances start at once on a fresh data folder, each writes its own value: all
// of them open the store for writing, and nothing is lost.
TEST_F(SettingsStoreTest, InstancesStartedAtOnceWaitForEachOther) {
  constexpr int kInstances = 8;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempDir fresh{"scribball-settings-race"};
    auto db = fresh.path() / "scribball" / "settings.db";
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < kInstances; ++n) {
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(go[1]);
        char c;
        if (read(go[0], &c, 1) != 0) _exit(9);  // all start when the pipe closes
        Log::SetEcho(false);
        SettingsStore store(db);
        if (!store.persistent()) _exit(2);
        store.SetInt("instance " + std::to_string(n), n + 1);
        store.SetInt("shared", n + 1);
        _exit(store.Commit() ? 0 : 3);
      }
      children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    SettingsStore store(db);
    for (int n = 0; n < kInstances; ++n)
      EXPECT_EQ(store.GetInt("instance " + std::to_string(n), 0), n + 1) << n;
    EXPECT_GE(store.GetInt("shared", 0), 1);
  }
}

// A store whose file and folder can be read but not written is loaded read-only: the
// saved progress is there, play goes on in memory, one warning says changes are not
// saved, and the file is untouched. The check runs as a user without rights to the
// folder (as root it drops to "nobody" in a child process).
TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsLoadedReadOnly) {
  {
    SettingsStore store(file);
    store.SetInt("UnLockCLASSIC2", 1);
    store.SetInt("Star1", 3);
  }
  std::string before = ReadAll(file);
  namespace fs = std::filesystem;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(8);
    Log::SetEcho(false);
    Log::Clear();
    SettingsStore store(file);
    if (!store.readOnly() || store.persistent()) _exit(2);
    if (store.GetInt("UnLockCLASSIC2", 0) != 1 || store.GetInt("Star1", 0) != 3) _exit(3);
    store.SetInt("Star1", 1);  // play goes on with it
    if (store.GetInt("Star1", 0) != 1) _exit(4);
    store.Commit();
    store.SetInt("Star2", 2);
    store.Commit();
    auto warnings = Log::Texts(LogLevel::WARNING);
    if (warnings.size() != 1 || warnings[0].find("changes will not be saved") == std::string::npos)
      _exit(5);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadAll(file), before);
  SettingsStore store(file);
  EXPECT_EQ(store.GetInt("Star1", 0), 3);
}
