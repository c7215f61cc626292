// The simulated advert packages' settings file: read key by key, and a faulty file told
// in one error line, leaving the defaults.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/ads_settings.hpp"
#include "engine/core/log.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using engine::ads::AdsSettings;

// Runs each table row through a fresh asset folder and harness, loads the settings through that
// harness's resources, then checks the error log and the resulting fields. Rows differ only in the
// file's text, so a missing file must give defaults silently, while a faulty one gives defaults
// plus one error.
TEST(AdsSettingsTest, ReadsTheFileAndTellsAFaultyOneInOneLine) {
  struct Case {
    const char* name;
    const char* json;   // null: no file
    std::string error;  // a fragment of the one error line, empty: none
  };
  const Case cases[] = {
      {"no file", nullptr, ""},
      {"every key", R"({"enabled": false, "showVideos": false,
          "banner": {"fill": false, "loadDelay": 0.5},
          "interstitial": {"loadDelay": 0, "closeButtonDelay": 1, "length": 2},
          "video": {"length": 3}, "rewardedVideo": {"length": 7, "failOnShow": true}})",
       ""},
      {"unknown key", R"({"banner": {"fil": true}})", "/banner/fil: unknown key \"fil\""},
      {"negative time", R"({"rewardedVideo": {"length": -1}})",
       "/rewardedVideo/length: expected seconds from 0 to 3600"},
      {"not an object", R"([1])", "/: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::ScratchAssets assets;
    // Removed first so that the row with null json really runs without a file.
    std::filesystem::remove(assets.path() / "settings/ads.json");
    if (c.json) assets.Write("settings/ads.json", c.json);
    testing_support::Harness h(assets.path());
    // Cleared after the harness is built, so that only errors logged from here on are counted.
    Log::Clear();
    AdsSettings s = AdsSettings::Load(h->resources());
    std::vector<std::string> errors = Log::Texts(LogLevel::ERROR);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      // An assertion that ends the test, because errors[0] below must not be read from an empty
      // list.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("ads.json"), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
    // Matched by the row's name, so renaming that row makes it expect defaults.
    const bool read = std::string(c.name) == "every key";
    const AdsSettings defaults;
    // The switches expect literals: true by default, and false from the full row.
    EXPECT_EQ(s.enabled, !read);
    EXPECT_EQ(s.showVideos, !read);
    EXPECT_EQ(s.banner.fill, !read);
    EXPECT_EQ(s.banner.loadDelay, read ? 0.5f : defaults.banner.loadDelay);
    // The full row gives 0 here, so zero must be kept as a real delay.
    EXPECT_EQ(s.interstitial.loadDelay, read ? 0.0f : defaults.interstitial.loadDelay);
    EXPECT_EQ(s.interstitial.closeButtonDelay,
              read ? 1.0f : defaults.interstitial.closeButtonDelay);
    EXPECT_EQ(s.video.length, read ? 3.0f : defaults.video.length);
    EXPECT_EQ(s.rewardedVideo.length, read ? 7.0f : defaults.rewardedVideo.length);
    EXPECT_EQ(s.rewardedVideo.failOnShow, read);
  }
}
