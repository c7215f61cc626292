// The stroke search on a tiny level of its own: a ball held on a ledge until the first
// stroke, a floor and a goal down on the right, and one known ramp that carries the ball there.
#ifdef SCRIBBALL_STROKE_SEARCH_PATH
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using testing_support::AppResult;
using testing_support::RunProgram;
using testing_support::ScratchAssets;

namespace {

constexpr const char* kTinyLevel = R"({"objects": [
  {"prefab": "GameManager"},
  {"prefab": "PlayingScreen"},
  {"prefab": "LevelSetup", "components": [{"type": "BallHolder", "holdUntilFirstStroke": true}]},
  {"prefab": "SideWalls"},
  {"prefab": "Wall", "name": "Ledge", "transform": {"position": [-1.83, 2.15], "rotation": -1.5},
   "components": [{"type": "SpriteRenderer", "size": [1.7134, 0.25]},
                  {"type": "BoxCollider2D", "size": [1.7134, 0.25]}]},
  {"prefab": "Wall", "name": "Left Floor", "transform": {"position": [-2.1, -1.6]},
   "components": [{"type": "SpriteRenderer", "size": [1.1, 0.25]},
                  {"type": "BoxCollider2D", "size": [1.1, 0.25]}]},
  {"prefab": "Wall", "name": "Right Floor", "transform": {"position": [0.9, -3.2]},
   "components": [{"type": "SpriteRenderer", "size": [1.1, 0.25]},
                  {"type": "BoxCollider2D", "size": [1.1, 0.25]}]},
  {"prefab": "Wall", "name": "Goal Base", "transform": {"position": [1.95, -4.2]},
   "components": [{"type": "SpriteRenderer", "size": [1.2, 0.25]},
                  {"type": "BoxCollider2D", "size": [1.2, 0.25]}]},
  {"prefab": "Goal", "transform": {"position": [1.95, -3.6]}},
  {"prefab": "Ball", "transform": {"position": [-1.75, 2.58]}}
]})";

AppResult Search(const ScratchAssets& assets, std::vector<std::string> args) {
  args.insert(args.begin(), {"--assets", assets.path().string()});
  return RunProgram(SCRIBBALL_STROKE_SEARCH_PATH, args);
}

// Of a small grid (two start points, two angles, drawn early and late), only the ramp
// from the floor's edge down to the goal wins, in both modes; the line names the count
// it rests on and the rates. Without the right floor, its featured element, nothing wins.
TEST(StrokeSearchTest, FindsTheKnownWinningStrokeAndNoBypass) {
  ScratchAssets assets;
  assets.Write("scenes/Level1.json", kTinyLevel);
  auto featured = assets.Write("featured.json", R"({"Level1": {"without": ["Right Floor"]}})");
  AppResult r = Search(assets, {"--level",    "Level1",
                                "-j",         "4",
                                "--record",   (assets.path() / "records").string(),
                                "--sample",   "2",
                                "--x",        "-2.3,0.5",
                                "--y",        "-1.3,3",
                                "--angles",   "-25.2,90",
                                "--lengths",  "3.87",
                                "--bends",    "0",
                                "--moments",  "10,40",
                                "--pairs",    "2",
                                "--winners",  "--bypasses",
                                "--featured", featured.string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Level1: candidates 18 (16 one-stroke, 2 two-stroke), classic "),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Level1 without Right Floor: candidates 18 (16 one-stroke, 2 two-stroke), "
                       "classic 0 (0.00%), countdown three stars 0 (0.00%), faults 0"),
            std::string::npos)
      << r.out;
  // The one-stroke winners, in grid order: the known ramp drawn at both moments.
  std::vector<std::string> single;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("  win") && line.find(" + ") == std::string::npos) single.push_back(line);
  EXPECT_EQ(single, (std::vector<std::string>{
                        "  win ***: (-2.30,-1.30) angle -25.2 length 3.87 bend 0.00 at 10",
                        "  win ***: (-2.30,-1.30) angle -25.2 length 3.87 bend 0.00 at 40"}))
      << r.out;
  // The record: the same counts, the bypass, and winners to play again with their finish.
  std::ifstream in(assets.path() / "records" / "Level1.json");
  nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(record.is_object()) << r.out;
  EXPECT_EQ(record["candidates"], 18);
  EXPECT_EQ(record["twoStroke"], 2);
  EXPECT_GE(record["classic"].get<int>(), 2);
  EXPECT_EQ(record["bypass"]["without"], nlohmann::json::array({"Right Floor"}));
  EXPECT_EQ(record["bypass"]["classic"], 0);
  ASSERT_EQ(record["sample"].size(), 2u);
  for (auto& entry : record["sample"]) {
    EXPECT_GT(entry["finishSeconds"].get<float>(), 0.5f) << entry;
    EXPECT_EQ(entry["alsoFinishes"], nlohmann::json::array()) << entry;
  }
  EXPECT_LE(record["finishSeconds"]["fastest"], record["finishSeconds"]["median"]);
}

// A grid cut to a few candidates rests on the count it names; a level that is not there,
// a bad option and a featured element the level lacks are refused.
TEST(StrokeSearchTest, LimitsTheCandidatesAndRefusesAMissingLevel) {
  ScratchAssets assets;
  assets.Write("scenes/Level1.json", kTinyLevel);
  AppResult r =
      Search(assets, {"--level", "Level1", "-j", "2", "--step", "2.4", "--angles", "0", "--lengths",
                      "1", "--bends", "0.2", "--pairs", "0", "--candidates", "3"});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Level1: candidates 3 (3 one-stroke, 0 two-stroke), classic 0 (0.00%)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(Search(assets, {"--level", "Level9"}).exitCode, 2);
  EXPECT_EQ(Search(assets, {"-j", "0"}).exitCode, 2);
  auto featured = assets.Write("featured.json", R"({"Level1": {"without": ["Lid"]}})");
  r = Search(assets, {"--step", "5", "--angles", "0", "--lengths", "1", "--bends", "0", "--pairs",
                      "0", "--bypasses", "--featured", featured.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Level1 has no Lid"), std::string::npos) << r.err;
}

// A level's winners played on the others: all finish its twin, none the copy that lacks
// the floor they lead to.
TEST(StrokeSearchTest, PlaysEachLevelsWinnersOnTheOthers) {
  ScratchAssets assets;
  std::string floorless = kTinyLevel;
  size_t from = floorless.find(R"({"prefab": "Wall", "name": "Right Floor")");
  floorless.erase(from, floorless.find(R"({"prefab": "Wall", "name": "Goal Base")") - from);
  assets.Write("scenes/Level1.json", kTinyLevel);
  assets.Write("scenes/Level2.json", kTinyLevel);
  assets.Write("scenes/Level3.json", floorless);
  AppResult r = Search(assets, {"-j", "4", "--x", "-2.3", "--y", "-1.3", "--angles", "-25.2",
                                "--lengths", "3.87", "--bends", "0", "--pairs", "0", "--overlap",
                                "--level", "Level1", "--record", assets.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Level1 winners on Level2: 1 of 1 (100.00%)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Level1 overlap: largest Level2 (1 of 1 winners, 100.00%)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("winners on Level3"), std::string::npos) << r.out;
  // Levels not searched are played on too, and the record names what its winner finishes.
  std::ifstream in(assets.path() / "Level1.json");
  nlohmann::json record = nlohmann::json::parse(in, nullptr, false);
  EXPECT_EQ(record["overlap"]["largest"]["level"], "Level2") << record;
  EXPECT_EQ(record["sample"][0]["alsoFinishes"], nlohmann::json::array({"Level2"})) << record;
}

}  // namespace
#endif
