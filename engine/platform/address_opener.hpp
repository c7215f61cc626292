#pragma once
// The address opener: hands an http or https address to the desktop's opener program
// as one argument of a directly started process (never through a shell). Anything else
// is refused with a warning in the log. The headless opener records addresses instead.
#include <sys/types.h>
#include <string>
#include <vector>

namespace engine {

class AddressOpener {
 public:
  virtual ~AddressOpener() = default;
  // True when the address was accepted (and handed on or recorded).
  virtual bool Open(const std::string& address) = 0;
  // How many accepted addresses failed to open afterwards (the opener program ended with
  // an error: no browser, say), counted as they are found.
  virtual int LateFailures() { return 0; }

  // Whether an address may be opened; the reason when it may not. Accepted: "http://"
  // or "https://" (any letter case), a host, then only characters of an address that
  // mean nothing to a shell: letters, digits and - . _ ~ : / ? # [ ] @ + , = and
  // %-escapes. Spaces, control characters, quotes and shell metacharacters such as
  // ; & | $ ` ( ) < > * ! \ are refused, so are addresses longer than kMaxLength.
  static bool Check(const std::string& address, std::string* reason = nullptr);
  static constexpr size_t kMaxLength = 2048;
};

// Starts the desktop's opener (xdg-open) with posix_spawnp.
class DesktopOpener : public AddressOpener {
 public:
  static constexpr const char* kProgram = "xdg-open";
  explicit DesktopOpener(std::string program = kProgram) : program_(std::move(program)) {}
  ~DesktopOpener() override;

  bool Open(const std::string& address) override;
  int LateFailures() override;
  // The argument vector the opener is started with: the program and the address.
  std::vector<std::string> Arguments(const std::string& address) const;
  // Waits for every opener started so far (tests; the app never blocks on it).
  void WaitForChildren();

 private:
  void ReapFinished();
  void Finished(int status);
  std::string program_;
  std::vector<pid_t> children_;
  int lateFailures_ = 0;
};

class RecordingOpener : public AddressOpener {
 public:
  bool Open(const std::string& address) override;
  const std::vector<std::string>& opened() const { return opened_; }
  // Tests: refuse every address, as a desktop without an opener program does.
  void SetFailing(bool failing) { failing_ = failing; }

 private:
  std::vector<std::string> opened_;
  bool failing_ = false;
};

}  // namespace engine
