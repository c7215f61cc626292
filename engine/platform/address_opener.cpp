/*
 * Checks a web address against strict rules and then passes it to a desktop program, to the
 * browser page or, when headless, to a list in memory. Both openers log a warning and return false
 * for an address the check refuses. The desktop opener starts its program without waiting, so true
 * means only that it was started. It keeps the process ids and collects ended children on later
 * calls, counting those that failed.
 */
#include "engine/platform/address_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

// POSIX leaves this declaration to the program; it is passed on so that the child gets the same
// environment.
extern char** environ;

namespace engine {

namespace {

// Only the text is folded to lower case, so the prefix must already be lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAllowed(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also matches the terminating zero, hence the extra test. Characters such as '&', ';'
  // and quotes are not listed, so an address that joins query parameters with '&' is refused.
  return std::strchr("-._~:/?#[]@+,=%", c) != nullptr && c != '\0';
}

// Returns false so that a caller can set the reason and refuse in one statement; reason may be
// null.
bool Refuse(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

// Shows an address in a log line without letting it break the line.
std::string Printable(const std::string& address) {
  std::string out;
  for (char c : address.substr(0, 200)) {
    auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || u >= 0x7f) ? '?' : c;
  }
  return address.size() > 200 ? out + "..." : out;
}

}  // namespace

bool AddressOpener::Check(const std::string& address, std::string* reason) {
  if (address.empty()) return Refuse(reason, "the address is empty");
  if (address.size() > kMaxLength) return Refuse(reason, "the address is too long");
  size_t hostStart;
  if (StartsWithNoCase(address, "https://"))
    hostStart = 8;
  else if (StartsWithNoCase(address, "http://"))
    hostStart = 7;
  else
    return Refuse(reason, "only http and https addresses are opened");
  for (size_t i = 0; i < address.size(); ++i) {
    char c = address[i];
    if (!IsAllowed(c)) {
      auto u = static_cast<unsigned char>(c);
      if (u <= 0x20 || u >= 0x7f)
        return Refuse(reason, "the address holds a space, a control or a non-ASCII character");
      return Refuse(reason, std::string("the address holds the character '") + c + "'");
    }
    // The length test comes first and keeps both reads in range: "%2F" passes, while an address
    // ending in "%2" is refused.
    if (c == '%' && (i + 2 >= address.size() || !IsHex(address[i + 1]) || !IsHex(address[i + 2])))
      return Refuse(reason, "the address holds a '%' that is not an escape");
  }
  // The authority: [user@]host[:port], up to the first / ? or #.
  size_t end = address.find_first_of("/?#", hostStart);
  std::string authority =
      address.substr(hostStart, end == std::string::npos ? std::string::npos : end - hostStart);
  if (size_t at = authority.rfind('@'); at != std::string::npos)
    authority = authority.substr(at + 1);
  std::string host = authority;
  // An IPv6 host has colons of its own, so a bracketed host is not cut at the first one; "[]"
  // counts as no host.
  if (!host.empty() && host.front() == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos || close == 1) return Refuse(reason, "the address has no host");
  } else if (size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  if (host.empty()) return Refuse(reason, "the address has no host");
  return true;
}

DesktopOpener::~DesktopOpener() {
  // Does not wait, so a program still running outlives this object.
  ReapFinished();
}

std::vector<std::string> DesktopOpener::Arguments(const std::string& address) const {
  // The address is an argument of its own and no shell parses it.
  return {program_, address};
}

bool DesktopOpener::Open(const std::string& address) {
  // Collecting here keeps ended children from piling up as zombies between calls.
  ReapFinished();
  std::string reason;
  if (!Check(address, &reason)) {
    Log::Warning("not opening \"" + Printable(address) + "\": " + reason);
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the page opens the address in a new tab; there is no program to start.
  EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, address.c_str());
  return true;
#endif
  std::vector<std::string> args = Arguments(address);
  // The pointers lead into the strings of args, which must stay unchanged until the spawn returns;
  // the null marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // Searches PATH and returns the error number itself instead of setting errno. A program that
  // starts and then fails shows up only in LateFailures().
  int rc = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning("cannot start " + program_ + " to open \"" + Printable(address) +
                 "\": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void DesktopOpener::Finished(int status) {
  // A child killed by a signal counts as failed too; its exit code means something only if it
  // exited normally.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++lateFailures_;
}

void DesktopOpener::ReapFinished() {
  std::erase_if(children_, [this](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) Finished(status);
    // A result of 0 means still running, so the id is kept; ECHILD means there is no such child to
    // wait for, so it is dropped uncounted.
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

int DesktopOpener::LateFailures() {
  ReapFinished();
  return lateFailures_;
}

void DesktopOpener::WaitForChildren() {
  for (pid_t pid : children_) {
    int status = 0;
    pid_t r;
    // A signal can interrupt the blocking wait, which is then simply repeated.
    while ((r = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r == pid) Finished(status);
  }
  children_.clear();
}

bool RecordingOpener::Open(const std::string& address) {
  std::string reason;
  // Tested before the address, so in this mode a malformed address gets the same warning.
  if (failing_) {
    Log::Warning("cannot open \"" + Printable(address) + "\": no opener (headless, failing)");
    return false;
  }
  if (!Check(address, &reason)) {
    Log::Warning("not opening \"" + Printable(address) + "\": " + reason);
    return false;
  }
  opened_.push_back(address);
  // Logged as it is, since Check has let through only printable ASCII.
  Log::Info("address opener (headless): " + address);
  return true;
}

}  // namespace engine
