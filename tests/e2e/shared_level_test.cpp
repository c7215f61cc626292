// Shared level files through the app's command line: a level made from a shipped one and
// proven by that level's recorded solution goes out with --export and comes back proven
// with --import in a fresh data folder, never over a level that is there; and the files
// an import refuses, or takes in unproven.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/editor/level_store.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using engine::Json;
using game::LevelStore;
using testing_support::AppResult;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace fs = std::filesystem;

namespace {

// Two data folders under one scratch directory stand for two separate players. The app runs as a
// child process on either folder, while the two stores open the same folders inside the test
// process, so a test can prepare what a run will find and check what it left behind.
class SharedLevelTest : public ::testing::Test {
 protected:
  // The arguments are taken by value, so putting the data folder in front leaves the caller's list
  // as it was.
  AppResult Run(const fs::path& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data.string()});
    return testing_support::RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH), args);
  }
  static Json Read(const fs::path& file) { return Json::parse(std::ifstream(file)); }
  // The temporary stream closes at the end of its statement, so the whole text is on disk before
  // the path reaches a child process. Writing the same name again replaces the earlier file.
  fs::path Write(const std::string& name, const std::string& text) {
    fs::path file = scratch.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  // "Ramp": a copy of a shipped level saved as a level of the player's, proven by the
  // shipped level's own recorded solution played on it.
  void MakeProvenRamp() {
    std::string error;
    ASSERT_TRUE(author.Save("Ramp", Read(SourceAssets() / "scenes/Level5.json"), error)) << error;
    Json proof = Read(SourceAssets() / "solutions/Level5.json");
    // The recording names the shipped scene. Without this change the replay would play that scene
    // instead of the copy, and an import would turn the proof down as one of another level.
    proof["scene"] = "levels/Ramp";
    fs::path proofFile = Write("proof.json", proof.dump());
    // The proof is stored only after the app has played it on the copy and exited with 0, so a
    // level that no longer matches its solution stops here and not in a later import.
    AppResult played = Run(authorData, {"--headless", "--replay", proofFile.string()});
    ASSERT_EQ(played.exitCode, 0) << played.out << played.err;
    ASSERT_TRUE(author.SaveProof("Ramp", proof, error)) << error;
  }
  fs::path ExportRamp() {
    fs::path file = scratch.path() / "Ramp.scribball-level.json";
    AppResult r = Run(authorData, {"--headless", "--export", "Ramp", file.string()});
    // These checks are EXPECT and not ASSERT because a fatal assertion needs a function that
    // returns void, and this one returns the path.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("exported \"Ramp\" with its proof"), std::string::npos) << r.out;
    return file;
  }

  // The order of these members matters: the paths are built from the scratch directory and the
  // stores from the paths, and members are initialised in the order they are declared.
  TempDir scratch{"scribball-shared"};
  fs::path authorData = scratch.path() / "author";
  fs::path playerData = scratch.path() / "player";
  LevelStore author{authorData};
  LevelStore player{playerData};
};

TEST_F(SharedLevelTest, AnExportedLevelImportsProvenInAFreshDataFolderAndNeverOverAnother) {
  MakeProvenRamp();
  fs::path file = ExportRamp();
  Json shared = Read(file);
  EXPECT_EQ(shared["format"], "scribball-level");
  EXPECT_EQ(shared["version"], 1);
  EXPECT_EQ(shared["name"], "Ramp");
  EXPECT_EQ(shared["proof"]["scene"], "levels/Ramp");

  // The player's folder has seen no run yet, so the name is free and the level keeps it.
  AppResult first = Run(playerData, {"--headless", "--import", file.string()});
  EXPECT_EQ(first.exitCode, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("imported \"Ramp\": proven"), std::string::npos) << first.out;
  auto levels = player.List();
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_TRUE(levels[0].proven);
  EXPECT_EQ(player.Load("Ramp"), author.Load("Ramp"));

  // The same file again, into the folder that now holds "Ramp": the import still succeeds, but
  // under the next free name.
  AppResult again = Run(playerData, {"--headless", "--import", file.string()});
  EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  EXPECT_NE(again.out.find("imported \"Ramp 2\" (\"Ramp\" exists already): proven"),
            std::string::npos)
      << again.out;
  levels = player.List();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_TRUE(levels[1].proven);
  // The file's proof says "levels/Ramp", so the import has to rewrite the scene along with the
  // name for the stored proof to belong to the renamed copy.
  EXPECT_EQ((*player.Proof("Ramp 2"))["scene"], "levels/Ramp 2");
}

TEST_F(SharedLevelTest, AnImportRefusesFilesThatBreakARuleAndTakesUnprovenOnesAsSuch) {
  MakeProvenRamp();
  const Json good = Read(ExportRamp());
  // Each case starts from its own copy of the good export, so what it reports comes from its one
  // change.
  auto with = [&](auto change) {
    Json j = good;
    change(j);
    return j.dump();
  };
  // Returns a reference into the document passed in, so edits through it change that document. It
  // picks the first wall, or the document itself if there is none.
  auto wall = [&](Json& j) -> Json& {
    for (Json& o : j["scene"]["objects"])
      if (o["prefab"] == "Wall") return o;
    return j;
  };
  struct Case {
    std::string what, text;
    // 2 means refused with nothing stored, 1 means stored but unproven.
    int exit;
    std::string says;
  };
  std::vector<Case> cases{
      {"damaged JSON", good.dump().substr(0, 300), 2, "malformed JSON"},
      {"a foreign component kind", with([&](Json& j) {
         wall(j)["components"].push_back({{"type", "Rigidbody2D"}});
       }),
       2, "a level cannot hold a \"Rigidbody2D\" component"},
      {"a component kind the game does not have", with([&](Json& j) {
         wall(j)["components"].push_back({{"type", "Shell"}});
       }),
       2, "a level cannot hold a \"Shell\" component"},
      {"a prefab that does not exist", with([&](Json& j) {
         j["scene"]["objects"].push_back({{"prefab", "NoSuchThing"}});
       }),
       2, "/prefab: a level cannot place \"NoSuchThing\""},
      {"a path outside the assets",
       with([&](Json& j) { wall(j)["components"][0]["sprite"] = "../../../../etc/passwd"; }), 2,
       "no sprite \"../../../../etc/passwd\""},
      {"a bound exceeded", with([&](Json& j) {
         // 1001 balls alone are one more than the limit of 1000, whatever the level already holds.
         for (int i = 0; i < 1001; ++i) j["scene"]["objects"].push_back({{"prefab", "Ball"}});
       }),
       2, "more than 1000 dynamic bodies in one load"},
      {"a field of the wrong kind",
       with([&](Json& j) { wall(j)["components"][0]["size"] = "wide"; }), 2, "/scene/objects/"},
      {"another format", with([&](Json& j) { j["format"] = "scribball-replay"; }), 2,
       "/format: expected \"scribball-level\""},
      {"a newer version", with([&](Json& j) { j["version"] = 2; }), 2,
       "/version: version 2 is newer than this game reads"},
      {"a proof for another level", with([&](Json& j) { j["proof"]["scene"] = "Level5"; }), 2,
       "/proof/scene: the proof is not of this level"},
      {"a proof that does not finish", with([&](Json& j) { j["proof"]["events"] = Json::array(); }),
       1, "imported \"Ramp\": unproven, its proof does not finish it"},
      {"a proof too long to replay", with([&](Json& j) { j["proof"]["settle"] = 40000; }), 1,
       "its proof does not finish it: it is longer than ten minutes of play"},
      {"no proof", with([&](Json& j) { j.erase("proof"); }), 1,
       "imported \"Ramp\": unproven, it has no proof"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps "Ramp" free and makes the level count below the result of
    // this import alone.
    TempDir fresh{"scribball-import"};
    AppResult r = Run(fresh.path(), {"--headless", "--import", Write("in.json", c.text).string()});
    EXPECT_EQ(r.exitCode, c.exit) << r.out << r.err;
    // A refusal is reported on the error stream, an unproven import on standard output.
    const std::string& line = c.exit == 2 ? r.err : r.out;
    EXPECT_NE(line.find(c.says), std::string::npos) << line;
    // Exactly one newline: the player gets a single line, with no second message after it.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    auto levels = LevelStore(fresh.path()).List();
    EXPECT_EQ(levels.size(), c.exit == 2 ? 0u : 1u);
    for (auto& level : levels) EXPECT_FALSE(level.proven);
  }
}

}  // namespace
