/*
 * Replaces a file by writing a new one beside it and renaming that over the target. Links are
 * resolved first, and the checks and the write both use the resolved path, while messages quote
 * the path as given. CanWriteOutputFile runs the same checks alone.
 */
#include "engine/platform/output_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The file a path names once its symbolic links are followed (a dangling link names the
// file it would create).
fs::path FollowLinks(fs::path file) {
  std::error_code ec;
  // The hop limit ends a loop of links.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(file, ec)); ++hops) {
    fs::path link = fs::read_symlink(file, ec);
    if (ec) break;
    // A relative link counts from the folder holding it: a/out.png linking to b.png gives a/b.png.
    file = link.is_absolute() ? link : file.parent_path() / link;
  }
  return file;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, yet the caller builds its message from it.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

namespace {

// Why the file cannot be written as an output file, or "".
std::string Problem(const fs::path& file, const fs::path& target) {
  if (file.empty() || file.filename().empty()) return "not a file name";
  std::error_code ec;
  auto status = fs::status(target, ec);
  if (fs::is_directory(status)) return "it is a folder";
  if (fs::exists(status) && !fs::is_regular_file(status))
    return "not a regular file (a device or a pipe); refusing to replace it";
  // A mistyped folder is the user's to fix, not one to make.
  fs::path folder = target.parent_path();
  // A bare name such as out.png has an empty parent, meaning the current folder.
  if (!folder.empty() && !fs::is_directory(folder, ec))
    return fmt::format("no folder \"{}\"", folder.string());
  return "";
}

std::string Failure(const fs::path& file, const std::string& why) {
  return fmt::format("cannot write \"{}\": {}", file.string(), why);
}

}  // namespace

bool CanWriteOutputFile(const fs::path& file, std::string& error) {
  std::string why = Problem(file, FollowLinks(file));
  if (why.empty()) return true;
  error = Failure(file, why);
  return false;
}

bool WriteOutputFile(const fs::path& file, std::string_view bytes, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = Failure(file, why);
    return false;
  };
  fs::path target = FollowLinks(file);
  if (std::string why = Problem(file, target); !why.empty()) return fail(why);
  fs::path folder = target.parent_path();

  static std::atomic<unsigned> counter{0};
  fs::path partial = target;
  // The process id and counter keep simultaneous writes apart, as in out.png.partial-812-0; O_EXCL
  // then fails on a leftover file instead of reusing it.
  partial += fmt::format(".partial-{}-{}", ::getpid(), counter++);
  int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return fail(std::strerror(errno));
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // Saved now because close and unlink may overwrite errno. A later failure replaces it only if
  // all went well before, so the first cause is reported.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(partial.c_str(), target.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(partial.c_str());
    return fail(std::strerror(saved));
  }
  // The rename itself reaches the disk with its folder.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so failing to open or flush the folder doesn't turn
  // success into an error.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
