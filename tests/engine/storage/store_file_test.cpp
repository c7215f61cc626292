// Store files on the disk: saves of one file that overlap (threads of one process) end
// with one whole record or the other and leave no temporary file; the temporaries of
// killed saves go at the next start, those of running ones stay; and reading refuses
// what is no regular file, or too large, before reading it.
#include "engine/storage/store_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/file_replace.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "tests/support/harness.hpp"

using testing_support::TempDir;

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

pid_t DeadProcess() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

}  // namespace

TEST(StoreFile, OverlappingSavesEndWithOneWholeRecord) {
  TempDir dir;
  const fs::path file = dir.path() / "(Record).zo";
  // Larger than a page and of two sizes, so a torn write would show.
  const std::string small = engine::WriteNrbfString(std::string(200000, 'a'));
  const std::string large = engine::WriteNrbfString(std::string(300000, 'b'));
  for (int round = 0; round < 10; ++round) {
    std::vector<std::thread> writers;
    std::vector<std::string> errors(8);
    for (int n = 0; n < 8; ++n)
      writers.emplace_back([&, n] {
        std::string error;
        if (!engine::ReplaceFile(file, n % 2 ? large : small, error)) errors[n] = error;
      });
    for (auto& w : writers) w.join();
    for (auto& e : errors) EXPECT_EQ(e, "");
    std::string why;
    auto read = engine::ReadStoreFile(file, why);
    ASSERT_TRUE(read) << why;
    EXPECT_TRUE(*read == std::string(200000, 'a') || *read == std::string(300000, 'b'));
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"(Record).zo"});
  }
}

TEST(StoreFile, TemporariesOfKilledSavesGoThoseOfRunningOnesStay) {
  TempDir dir;
  const fs::path file = dir.path() / "(Record).zo";
  auto temp = [&](const std::string& rest) { return dir.Write("(Record).zo.tmp" + rest, "part"); };
  temp("");  // an older version's
  const std::string other = "(Other).zo.tmp-" + std::to_string(DeadProcess()) + "-0";
  dir.Write(other, "another file's");
  temp("-" + std::to_string(DeadProcess()) + "-0");
  temp("-" + std::to_string(DeadProcess()) + "-17");
  temp("-" + std::to_string(getpid()) + "-3");   // this process: a save under way
  temp("-" + std::to_string(getppid()) + "-1");  // another running process
  temp("-x-1");                                  // not a name saves make
  EXPECT_EQ(engine::RemoveStaleTemporaries(file), 3);
  std::vector<std::string> kept = {other, "(Record).zo.tmp-" + std::to_string(getpid()) + "-3",
                                   "(Record).zo.tmp-" + std::to_string(getppid()) + "-1",
                                   "(Record).zo.tmp-x-1"};
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(dir.path()), kept);
}

// What is not a regular file is refused without waiting for it; a large file is refused
// by its size and a file whose head is not a store file's by its head, before the rest is
// read.
TEST(StoreFile, ReadsOnlyRegularFilesOfBoundedSize) {
  TempDir dir;
  const fs::path fifo = dir.path() / "pipe.zo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path sparse = dir.path() / "sparse.zo";
  const fs::path headless = dir.path() / "headless.zo";
  const std::string good = engine::WriteNrbfString(std::string(5000, 'g'));
  for (auto& [file, size] : {std::pair{sparse, off_t{3} << 30}, {headless, off_t{8} << 20}}) {
    int fd = open(file.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, good.data(), 27, 0), 27);  // a good head, a size it does not declare
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  }
  auto cut = dir.Write("cut.zo", good.substr(0, good.size() - 1));
  auto grown = dir.Write("grown.zo", good + "x");
  struct Case {
    fs::path file;
    std::string why;
  };
  for (const Case& c :
       std::vector<Case>{{fifo, "not a regular file"},
                         {"/dev/zero", "not a regular file"},
                         {dir.path(), "not a regular file"},
                         {dir.path() / "none.zo", "cannot open: No such file or directory"},
                         {sparse, "larger than 16777216 bytes"},
                         {headless, "8388608 bytes where its head declares 5025"},
                         {cut, "5024 bytes where its head declares 5025"},
                         {grown, "5026 bytes where its head declares 5025"}}) {
    SCOPED_TRACE(c.file);
    auto start = std::chrono::steady_clock::now();
    std::string why;
    EXPECT_FALSE(engine::ReadStoreFile(c.file, why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
  auto whole = dir.Write("whole.zo", good);
  std::string why;
  auto read = engine::ReadStoreFile(whole, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(*read, std::string(5000, 'g'));
}
