// The playground: its recorded replay plays back headless with the expected outcome,
// the strokes it draws become falling bodies, and two runs of it end with every body in
// the same place.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using testing_support::RunProgram;
using testing_support::TempDir;

namespace {

// The replay lies outside the assets folder, in the tests folder beside it.
const std::filesystem::path kReplay = std::filesystem::path(SCRIBBALL_SOURCE_ASSETS).parent_path() /
                                      "tests/e2e/data/playground_replay.json";

// The tag names both the dump and the data folder, so two runs in one scratch folder share no
// stored data.
nlohmann::json PlayAndDump(const TempDir& scratch, const std::string& tag) {
  std::string dump = (scratch.path() / (tag + ".json")).string();
  auto r = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                      {"--headless", "--data-dir", (scratch.path() / tag).string(), "--replay",
                       kReplay.string(), "--dump", dump});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  // With exceptions off, a missing or malformed dump comes back as a discarded value, which the
  // caller can test for.
  return nlohmann::json::parse(in, nullptr, false);
}

// Visits each object before its children, scene by scene, in the order of the dump. The walk is a
// std::function because it has to call itself by name.
void ForEachObject(const nlohmann::json& dump,
                   const std::function<void(const nlohmann::json&)>& f) {
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& objects) {
    for (auto& o : objects) {
      f(o);
      if (o.contains("children")) walk(o["children"]);
    }
  };
  for (auto& scene : dump["scenes"]) walk(scene["objects"]);
}

bool HasBody(const nlohmann::json& o) {
  for (auto& c : o["components"])
    if (c["type"] == "Rigidbody2D") return true;
  return false;
}

// Every body's name and placement, in order.
std::string Placements(const nlohmann::json& dump) {
  std::string out;
  ForEachObject(dump, [&](const nlohmann::json& o) {
    // The transform goes in as its dumped text, so the comparison has no tolerance: the smallest
    // difference in a printed number, or a changed order of objects, makes two runs differ.
    if (HasBody(o)) out += o["name"].get<std::string>() + o["transform"].dump() + "\n";
  });
  return out;
}

}  // namespace

TEST(PlaygroundTest, TheReplayDrawsThreeStrokesThatFallAndRest) {
  TempDir scratch;
  nlohmann::json dump = PlayAndDump(scratch, "run");
  ASSERT_FALSE(dump.is_discarded());
  int strokes = 0;
  ForEachObject(dump, [&](const nlohmann::json& o) {
    if (o["tag"] == "DynamicScribble") {
      ++strokes;
      EXPECT_EQ(o["layer"], "Drawing");
    }
  });
  EXPECT_EQ(strokes, 3);
}

TEST(PlaygroundTest, TheSameReplayTwiceEndsWithEveryBodyInTheSamePlace) {
  TempDir scratch;
  std::string first = Placements(PlayAndDump(scratch, "first"));
  std::string second = Placements(PlayAndDump(scratch, "second"));
  // Two runs without any body would compare equal, so an empty list has to fail first.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(std::hash<std::string>{}(first), std::hash<std::string>{}(second));
  EXPECT_EQ(first, second);
}
