// The address opener: only http and https addresses, handed to the desktop's opener as
// one argument of a directly started program; the headless runtime records them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/platform/address_opener.hpp"
#include "engine/platform/platform_services.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::TempDir;

// Check returns the verdict and, on refusal, writes a sentence into `reason`. The refused cases
// compare only a fragment of that sentence, which shows that the intended rule turned the address
// down and not some other one.
TEST(AddressOpenerTest, AcceptsOnlyPlainHttpAndHttpsAddresses) {
  for (const char* ok :
       {"http://example.com", "https://example.com/", "HTTPS://Example.com/a/b?c=d#e",
        "https://example.com:8443/path_to-page.html?q=a+b,c%20d", "http://[::1]:8080/",
        "https://user@host/~name", "https://market.example/details?id=com.scribball"}) {
    std::string reason;
    EXPECT_TRUE(AddressOpener::Check(ok, &reason)) << ok << ": " << reason;
  }
  struct Case {
    std::string address;
    const char* reason;
  };
  std::vector<Case> refused{
      {"", "empty"},
      {"file:///etc/passwd", "only http and https"},
      {"javascript:alert(1)", "only http and https"},
      {"ftp://example.com", "only http and https"},
      {"mailto:someone@example.com", "only http and https"},
      {"http:/example.com", "only http and https"},
      {" https://example.com", "only http and https"},
      {"--help https://example.com", "only http and https"},
      {"http://", "no host"},
      {"https://:443/", "no host"},
      {"https:///path", "no host"},
      {"https://example.com/a b", "space"},
      {"https://example.com/\nrm", "control"},
      {"https://example.com/\t", "control"},
      {"https://exämple.com", "non-ASCII"},
      {"https://example.com/%zz", "not an escape"},
      {"https://example.com/%4", "not an escape"},
      {std::string("https://example.com/") + std::string(AddressOpener::kMaxLength, 'a'),
       "too long"},
      {std::string("https://example.com/\0x", 21), "control"},
  };
  // Each character stands between two letters inside the path, so nothing but that character can
  // cause the refusal.
  for (char c : std::string(";&|$`()<>*!\\\"'{}^"))
    refused.push_back({std::string("https://example.com/a") + c + "b", "character"});
  for (auto& r : refused) {
    std::string reason;
    EXPECT_FALSE(AddressOpener::Check(r.address, &reason)) << r.address;
    EXPECT_NE(reason.find(r.reason), std::string::npos) << r.address << ": " << reason;
  }
}

TEST(AddressOpenerTest, HeadlessRuntimeRecordsAddressesInsteadOfOpeningThem) {
  Harness h;
  EXPECT_TRUE(Application::OpenURL("https://example.com/rate"));
  EXPECT_FALSE(Application::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(Application::OpenURL("https://example.com/$(reboot)"));
  RecordingOpener* recorder = PlatformServices::Of(h.runtime()).recorder();
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->opened(), std::vector<std::string>{"https://example.com/rate"});
  // One warning per refused address, in call order; the accepted one adds none. The second address
  // holds several refused characters, and the message names the first, '$'.
  auto warnings = Log::Texts(LogLevel::WARNING);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "not opening \"file:///etc/passwd\": only http and https addresses are opened");
  EXPECT_EQ(warnings[1],
            "not opening \"https://example.com/$(reboot)\": the address holds the character '$'");
}

TEST(AddressOpenerTest, DesktopOpenerStartsTheOpenerWithTheAddressAsOneArgument) {
  DesktopOpener standard;
  EXPECT_EQ(standard.Arguments("https://example.com/?a=b"),
            (std::vector<std::string>{"xdg-open", "https://example.com/?a=b"}));

  // A stand-in opener that writes down the arguments it was given.
  TempDir dir;
  auto seen = dir.path() / "seen";
  // The script writes its argument count, then each argument on a line of its own, since printf
  // repeats its format. An address split in two would give "2" on the first line.
  auto program =
      dir.Write("opener", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + seen.string() + "'\n");
  // A script started directly as a program needs its execute bit.
  chmod(program.c_str(), 0755);
  DesktopOpener opener(program.string());
  const std::string address = "https://example.com/a,b?c=d+e#top";
  ASSERT_TRUE(opener.Open(address));
  // The file is complete only once the child has ended, so wait before reading it.
  opener.WaitForChildren();
  std::ifstream in(seen);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "1\n" + address + "\n");

  // Refused addresses start nothing.
  std::filesystem::remove(seen);
  // With the earlier output removed, the file can exist again only if the script ran.
  EXPECT_FALSE(opener.Open("https://example.com/;touch${IFS}x"));
  opener.WaitForChildren();
  EXPECT_FALSE(std::filesystem::exists(seen));

  // An opener that is not there is a warning, not a failure of the game.
  DesktopOpener missing((dir.path() / "no-such-opener").string());
  // Drops earlier messages, so the text found below comes from this attempt.
  Log::Clear();
  EXPECT_FALSE(missing.Open(address));
  EXPECT_TRUE(Log::Contains("cannot start"));
}

// Open succeeds as soon as the program has started; how it ended is known only after
// WaitForChildren, so the count is read after that.
TEST(AddressOpenerTest, AnOpenerThatEndsWithAnErrorCountsAsALateFailure) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* script;
    int failures;
  };
  // An exit status of 3 and a death by signal, where the shell kills itself, each count as one
  // failure; status 0 counts as none.
  for (const Case& c : {Case{"opens", "exit 0", 0}, Case{"no browser", "exit 3", 1},
                        Case{"killed", "kill -9 $$", 1}}) {
    SCOPED_TRACE(c.name);
    // The first letter of the case name keeps the script files apart: opener-o, opener-n,
    // opener-k. A new case needs a different first letter.
    auto program =
        dir.Write(std::string("opener-") + c.name[0], "#!/bin/sh\n" + std::string(c.script) + "\n");
    chmod(program.c_str(), 0755);
    // A new opener for each case, so failures do not add up across cases.
    DesktopOpener opener(program.string());
    ASSERT_TRUE(opener.Open("https://example.com/"));
    opener.WaitForChildren();
    EXPECT_EQ(opener.LateFailures(), c.failures);
  }
}
