/*
 * Saves a file by writing a uniquely named temporary beside it and renaming that over the target,
 * reads files whole, and clears temporaries left by dead processes. ReplaceFile runs in a fixed
 * order: create, write, flush, close, rename, then flush the folder. A failure before or at the
 * rename unlinks the temporary and leaves the target untouched. The process id that
 * CreateTemporary puts in the name is what TemporaryOwner later reads back, so the two must agree
 * on the form.
 */
#include "engine/storage/file_replace.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it has to run straight after the failed call, before another call can change it.
std::string Reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// A write may take only part of the bytes, so the loop drops what went out and goes on with the
// rest; a signal's interruption is simply retried. Empty input succeeds without a write.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, so one is supplied for Reason() to describe.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

constexpr std::string_view kTemporary = ".tmp";

// A new temporary file beside `file`, opened for writing; -1 when none can be made.
int CreateTemporary(const std::filesystem::path& file, std::filesystem::path& temp) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = file;
    temp += std::string(kTemporary) + "-" + std::to_string(::getpid()) + "-" +
            std::to_string(counter++);
    // Exclusive: never a file (or a link) someone else left at that name.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Only a name already taken is worth another try with the next counter value; other errors,
    // such as a missing folder, would repeat.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The process id in "<name>.tmp-<process>-<n>", 0 when `rest` (after "<name>.tmp") is
// not of that form.
pid_t TemporaryOwner(std::string_view rest) {
  // The shortest valid form is four characters, such as "-1-0". For "-812-3" the second dash is at
  // 4, the digits between the dashes give 812, and the 3 must run to the very end.
  if (rest.size() < 4 || rest[0] != '-') return 0;
  size_t dash = rest.find('-', 1);
  if (dash == std::string_view::npos || dash + 1 >= rest.size()) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + dash, pid);
  if (ec != std::errc() || end != rest.data() + dash || pid <= 0) return 0;
  unsigned long n = 0;
  auto [nEnd, nEc] = std::from_chars(rest.data() + dash + 1, rest.data() + rest.size(), n);
  if (nEc != std::errc() || nEnd != rest.data() + rest.size()) return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path temp;
  int fd = CreateTemporary(file, temp);
  if (fd < 0) {
    error = Reason("cannot create the temporary file");
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) error = Reason("cannot write");
  // Flushed before the rename: otherwise a power cut could leave the target's name on a file whose
  // bytes never reached the disk.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = Reason("cannot flush to the disk");
  }
  // Closes after a failed write too, so the descriptor does not leak, while the test of `ok` keeps
  // the first error's text.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close");
  }
  if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
    ok = false;
    error = Reason("cannot replace the file");
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a folder that cannot be opened or flushed does not
  // turn the save into a failure.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + std::string(kTemporary);
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code ec;
  int removed = 0;
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string_view rest = std::string_view(name).substr(prefix.size());
    if (!rest.empty()) {
      // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone means it
      // is gone; a refusal for lack of permission means it still runs, so its file stays.
      pid_t owner = TemporaryOwner(rest);
      // A save of a running process (this one included) is still under way.
      if (owner == 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    }
    std::error_code removeError;
    // symlink_status does not follow links, so a link or folder with a matching name is left where
    // it is.
    if (it->symlink_status(removeError).type() == std::filesystem::file_type::regular &&
        std::filesystem::remove(it->path(), removeError))
      ++removed;
  }
  return removed;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open");
    return false;
  }
  // Cleared only once the file is open: a failed open leaves `out` as it was, while a failed read
  // leaves the part read so far.
  out.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot read");
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

}  // namespace engine
