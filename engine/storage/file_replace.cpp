/*
 * Writes a file by way of a temporary neighbour and a rename, and reads one whole in 64 KiB
 * pieces, both on raw POSIX descriptors. In the replacement each step runs only if the ones before
 * it succeeded, and the first failure sets the error text.
 */
#include "engine/storage/file_replace.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Reads errno, so it has to be called before any other system call can overwrite the cause.
std::string Reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes; the view shrinks by what was taken and the loop
    // sends the rest.
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  // Never through a link someone left at the temporary name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = Reason("cannot create the temporary file");
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) error = Reason("cannot write");
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = Reason("cannot flush to the disk");
  }
  // Closing can report a late write error, so it must succeed before the rename; an earlier error
  // text is kept.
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
  // A bare file name has an empty parent path, which stands for the current folder.
  std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open");
    return false;
  }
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
