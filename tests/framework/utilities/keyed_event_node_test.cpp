// The keyed event node: per-class tables, the three On overloads, Emit re-reading the
// list, empty callbacks, a throwing callback, and the demonstration components.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "framework/framework_types.hpp"
#include "framework/utilities/node.hpp"
#include "framework/utilities/node_demo.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using framework::NodeDemo;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Exercises the static callback tables that framework::Node keeps for each derived class, using
// two otherwise empty classes and the demo component. Test callbacks append to the fixture's ran
// vector, so the order and number of calls can be read back from it after an Emit. The tables are
// static and outlive a single test, so the fixture resets them around each one. The last two tests
// load the NodeDemo scene instead and check the log and the rendered picture.
class Alpha : public framework::Node<Alpha> {};
class Beta : public framework::Node<Beta> {};

class KeyedEventNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // Callbacks registered by a test capture its fixture, so leaving them in the static tables would
  // keep pointers to a destroyed object.
  void TearDown() override { Reset(); }
  static void Reset() {
    Alpha::ResetClassStateForTests();
    Beta::ResetClassStateForTests();
    NodeDemo::ResetClassStateForTests();
  }
  std::vector<std::string> ran;
};

}  // namespace

TEST_F(KeyedEventNodeTest, RegistrationsRunInOrderOncePerRegistration) {
  auto f = [this] { ran.push_back("f"); };
  Alpha::On("a", f);
  Alpha::On("a", f);
  Alpha::On("a", nullptr);  // stored, passed over
  Alpha::On("", [this] { ran.push_back("empty key"); });
  Alpha::Emit("a");
  Alpha::Emit("never registered");
  EXPECT_EQ(ran, (std::vector<std::string>{"f", "f"}));
  // The two f entries plus the empty one: an empty callback still takes a place in the list.
  EXPECT_EQ(Alpha::events.at("a").size(), 3u);
  Alpha::Emit("");
  EXPECT_EQ(ran.back(), "empty key");
  // The other class's table is its own.
  Beta::Emit("a");
  EXPECT_EQ(ran.size(), 3u);
  // Emitting an unregistered key must not create an entry, so a lookup that inserts on a miss
  // would fail here.
  EXPECT_TRUE(Beta::events.empty());
}

TEST_F(KeyedEventNodeTest, BothArrayOverloadsGiveTheSameTable) {
  const std::vector<std::string> keys{"a", "b", "a"};
  // f, then g, under every key: what each key runs shows its list and its order.
  auto f = [this] { ran.push_back("f"); };
  auto g = [this] { ran.push_back("g"); };
  Alpha::On(keys, f);
  Alpha::On(keys, g);
  Beta::On(f, keys);
  Beta::On(g, keys);
  // Collecting into a set makes the comparison independent of the table's iteration order.
  auto keysOf = [](const auto& table) {
    std::set<std::string> found;
    for (const auto& entry : table) found.insert(entry.first);
    return found;
  };
  EXPECT_EQ(keysOf(Alpha::events), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(keysOf(Beta::events), keysOf(Alpha::events));
  // Clears ran first and returns a copy, so two calls can be compared in one expectation although
  // both write to the same vector.
  auto runs = [this](void (*emit)(const std::string&), const std::string& key) {
    ran.clear();
    emit(key);
    return ran;
  };
  // "a" is listed twice in keys, so each On call adds two entries there: f, f, then g, g. "b" gets
  // one of each.
  EXPECT_EQ(runs(&Alpha::Emit, "a"), (std::vector<std::string>{"f", "f", "g", "g"}));
  EXPECT_EQ(runs(&Alpha::Emit, "b"), (std::vector<std::string>{"f", "g"}));
  for (const char* key : {"a", "b"})
    EXPECT_EQ(runs(&Beta::Emit, key), runs(&Alpha::Emit, key)) << key;
}

TEST_F(KeyedEventNodeTest, ACallbackAddedDuringEmitRunsInItAndAThrowEndsIt) {
  Alpha::On("a", [this] {
    ran.push_back("first");
    // Enough to make the list move in memory while the walk goes on.
    for (int i = 0; i < 20; ++i) Alpha::On("b", [] {});
    // Appended to the list being walked: it grows from one entry to two during the Emit, which
    // must therefore reach the new one.
    Alpha::On("a", [this] { ran.push_back("added"); });
  });
  Alpha::Emit("a");
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));

  ran.clear();
  Beta::On("x", [this] { ran.push_back("before"); });
  // The exception leaves Emit itself, so the third callback is never reached.
  Beta::On("x", [] { throw std::runtime_error("boom"); });
  Beta::On("x", [this] { ran.push_back("after"); });
  EXPECT_THROW(Beta::Emit("x"), std::runtime_error);
  EXPECT_EQ(ran, (std::vector<std::string>{"before"}));
}

TEST_F(KeyedEventNodeTest, TheDemoLogsItsLinesOnceMoreOnEveryLoad) {
  framework::RegisterFrameworkTypes();
  Harness h;
  ASSERT_EQ(h.LoadScene("NodeDemo"), "");
  h.Step();
  EXPECT_EQ(
      Log::Texts(LogLevel::INFO),
      (std::vector<std::string>{"THE SECRET OF NODE DEMO", "SAY HELLO NODE DEMO FROM NODE 3"}));
  ASSERT_TRUE(NodeDemo::instance);
  // Drops the first load's lines, so the expectation below counts only what the second load logs.
  Log::Clear();
  h->LoadScene("NodeDemo");
  h.Step();
  EXPECT_EQ(Log::Texts(LogLevel::INFO),
            (std::vector<std::string>{"THE SECRET OF NODE DEMO", "THE SECRET OF NODE DEMO",
                                      "SAY HELLO NODE DEMO FROM NODE 3",
                                      "SAY HELLO NODE DEMO FROM NODE 3"}));
}

TEST_F(KeyedEventNodeTest, TheDemosOnScreenLogDrawsColourTagsAsColours) {
  framework::RegisterFrameworkTypes();
  testing_support::DrawnHarness d;
  ASSERT_EQ(d.harness.LoadScene("NodeDemo"), "");
  Log::Info("<color=#FF0000>SHOW BANNER_TOP</color>");
  d.Frame();
  d.Frame();
  engine::Picture p = d.Capture();
  d.MaybeSave("node_demo_log");
  // Red ink where the line is; before, it showed its tags in the label's dark ink.
  int red = testing_support::CountPixels(p, 0, 0, p.width, p.height, [](engine::Color c) {
    return testing_support::Near(c, testing_support::Hex("#FF0000"), 0.3f);
  });
  // A lower bound over the whole picture, so the check depends neither on exact glyph shapes nor
  // on where the line is drawn.
  EXPECT_GT(red, 200);
}
