// Colour tags in log texts: parsed into runs, shown as terminal colours or dropped.
#include <gtest/gtest.h>

#include "engine/core/color_tags.hpp"
#include "engine/core/log.hpp"

using namespace engine;

TEST(ColorTagsTest, TagsBecomeRunsAndWhatDoesNotParseStaysText) {
  struct Case {
    std::string text, plain, terminal;
  };
  const Case cases[] = {
      {"<color=#0000FF>ZoMonetization initialized!</color>", "ZoMonetization initialized!",
       "\x1b[38;2;0;0;255mZoMonetization initialized!\x1b[0m"},
      {"a <color=#FF000080>b</color> c", "a b c", "a \x1b[38;2;255;0;0mb\x1b[0m c"},
      // Nested: the inner colour holds inside, the outer one comes back after it.
      {"<color=#FF0000>r<color=#00FF00>g</color>r</color>", "rgr",
       "\x1b[38;2;255;0;0mr\x1b[0m\x1b[38;2;0;255;0mg\x1b[0m\x1b[38;2;255;0;0mr\x1b[0m"},
      // An unclosed tag colours to the end; a stray close and a tag that is no colour are
      // text.
      {"<color=#FFFFFF>open", "open", "\x1b[38;2;255;255;255mopen\x1b[0m"},
      {"x</color> <color=red>y</color> <color=#12>z", "x</color> <color=red>y</color> <color=#12>z",
       "x</color> <color=red>y</color> <color=#12>z"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripColorTags(c.text), c.plain) << c.text;
    EXPECT_EQ(ColorTagsToTerminal(c.text), c.terminal) << c.text;
  }
  auto spans = ParseColorTags("a <color=#FF000080>b</color> c");
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_FALSE(spans[0].colored);
  EXPECT_TRUE(spans[1].colored);
  EXPECT_NEAR(spans[1].color.a, 128 / 255.0f, 1e-6f);
}

TEST(ColorTagsTest, TheLogKeepsTheTextExactly) {
  Log::Clear();
  Log::Info("<color=#FF0000>SHOW BANNER_TOP</color>");
  ASSERT_FALSE(Log::Lines().empty());
  EXPECT_EQ(Log::Lines().back().text, "<color=#FF0000>SHOW BANNER_TOP</color>");
  Log::Clear();
}
