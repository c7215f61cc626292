/*
 * Reads the string out of a store file in stages, each guarding the next: open and stat, bound the
 * size, read the head, compare the size it declares, then read the rest and parse. ReadUpTo
 * appends to one buffer across both reads, so file position and buffer advance together.
 * Descriptor closes the file on every way out, and failures come back as an empty optional with
 * the reason in `why`.
 */
#include "engine/storage/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/nrbf_string.hpp"

namespace engine {

namespace {

// Up to `count` bytes from the file's current position (fewer at its end); false on a
// read error.
bool ReadUpTo(int fd, size_t count, std::string& out) {
  // Appends: bytes already in `out` stay, which lets the second call continue after the head. On a
  // read error `out` keeps its enlarged size, so the caller must drop it.
  size_t start = out.size();
  out.resize(start + count);
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::read(fd, out.data() + start + got, count - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(start + got);
  return true;
}

// Sole owner of the descriptor; copying is off because two owners would close the same number
// twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::optional<std::string> ReadStoreFile(const std::filesystem::path& file, std::string& why) {
  auto fail = [&](std::string reason) -> std::optional<std::string> {
    why = std::move(reason);
    return std::nullopt;
  };
  // Not blocking: opening a pipe for reading would wait for a writer.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return fail(std::string("cannot open: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  auto size = static_cast<uint64_t>(st.st_size);
  // Checked before a buffer is sized from it, so a huge file costs no memory and the size_t casts
  // below cannot cut the value.
  if (size > kMaxStoreFileBytes)
    return fail("larger than " + std::to_string(kMaxStoreFileBytes) + " bytes, no store file");
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

  std::string bytes;
  if (!ReadUpTo(fd.get(), static_cast<size_t>(std::min<uint64_t>(size, kNrbfHeadBytes)), bytes))
    return fail(std::string("cannot read: ") + std::strerror(errno));
  std::string reason;
  std::optional<uint64_t> declared = NrbfStringStreamSize(bytes, &reason);
  if (!declared) return fail("not a store file (" + reason + ")");
  if (*declared != size)
    return fail("not a store file (" + std::to_string(size) + " bytes where its head declares " +
                std::to_string(*declared) + ")");
  // One byte more than declared, so a file that grew since is told, not cut.
  if (!ReadUpTo(fd.get(), static_cast<size_t>(size - bytes.size()) + 1, bytes))
    return fail(std::string("cannot read: ") + std::strerror(errno));
  std::optional<std::string> value = ReadNrbfString(bytes, &reason);
  if (!value) return fail("not a store file (" + reason + ")");
  return value;
}

}  // namespace engine
