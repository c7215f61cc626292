// The user's data folder: $XDG_DATA_HOME/scribball, else ~/.local/share/scribball.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/data_folder.hpp"
#include "tests/support/env_var.hpp"

using engine::DataFolder;

using testing_support::EnvVar;

// Each row sets both environment variables and compares the default folder with an expected path.
// The rows cover an absolute base, an unset one, an empty one and a relative one.
TEST(DataFolderTest, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  for (const Case& c : {Case{"/data/me", "/home/me", "/data/me/scribball"},
                        Case{nullptr, "/home/me", "/home/me/.local/share/scribball"},
                        Case{"", "/home/me", "/home/me/.local/share/scribball"},
                        // A relative XDG_DATA_HOME is invalid and ignored.
                        Case{"relative/dir", "/home/me", "/home/me/.local/share/scribball"}}) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path(c.expected))
        << (c.xdg ? c.xdg : "(unset)");
  }
  // With both variables unset no particular folder is expected, only an absolute path, so the
  // result does not depend on the working directory.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  EXPECT_TRUE(DataFolder::Default().is_absolute());
}
