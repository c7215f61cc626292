// The stroke search's committed records (docs/levels/search/<level>.json) played again:
// each record keeps a few of the level's winning strokes and what each finishes besides
// the level. Those strokes must still finish the level, and must finish neither a copy of
// the level without its featured elements nor any other level, except where the record
// says so; a level edit that opens a bypass or a shared solution fails here, and so does
// one that makes a record stale (search the level again with --record).
#ifdef SCRIBBALL_SEARCH_RECORDS
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/json_file.hpp"
#include "tests/support/shipped_levels.hpp"
#include "tools/stroke_candidate.hpp"

using testing_support::AppResult;
using testing_support::ReadJsonFile;
using testing_support::RunProgram;
using testing_support::ScratchAssets;
using testing_support::SourceAssets;
using testing_support::TempDir;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRecords = fs::path(SCRIBBALL_SOURCE_ASSETS).parent_path() / "docs/levels/search";

// Frames a run goes on after the last release, as in the search.
constexpr int kSettle = 600;

class SearchRecordsTest : public ::testing::TestWithParam<int> {
 protected:
  std::string Level() const { return "Level" + std::to_string(GetParam()); }
  // Whether the candidate, drawn in the scene, finishes it in classic mode.
  bool Finishes(const tools::Candidate& c, const std::string& scene, const fs::path& assets) {
    fs::remove_all(scratch.path() / "data");
    std::string error;
    fs::path replay = scratch.path() / "candidate.json";
    EXPECT_TRUE(app::ReplayFile::Save(tools::ReplayOf(c, scene, kSettle), replay, error)) << error;
    AppResult run =
        RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                   {"--data-dir", (scratch.path() / "data").string(), "--assets", assets.string(),
                    "--headless", "--replay", replay.string(), "--mode", "classic"});
    EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.out << run.err;
    return run.exitCode == 0;
  }
  TempDir scratch{"scribball-records"};
};

TEST_P(SearchRecordsTest, TheSampleFinishesOnlyWhatTheRecordSays) {
  if (!fs::exists(kRecords / (Level() + ".json"))) GTEST_SKIP() << Level() << " has no record";
  json record = ReadJsonFile<json>(kRecords / (Level() + ".json"));
  ASSERT_TRUE(record.is_object()) << Level() << ": the record is no JSON object";
  ASSERT_TRUE(record.contains("sample") && record["sample"].is_array()) << Level();
  json scene = ReadJsonFile<json>(SourceAssets() / "scenes" / (Level() + ".json"));
  ScratchAssets bare;
  std::vector<std::string> without;
  if (record.contains("bypass")) {
    without = record["bypass"].value("without", std::vector<std::string>{});
    EXPECT_EQ(testing_support::WriteWithout(bare, Level(), scene, without),
              std::vector<std::string>{});
  }
  for (size_t k = 0; k < record["sample"].size(); ++k) {
    const json& entry = record["sample"][k];
    tools::Candidate c;
    ASSERT_TRUE(tools::FromJson(entry.value("strokes", json()), c)) << entry.dump();
    SCOPED_TRACE(tools::Describe(c));
    auto said = entry.value("alsoFinishes", std::vector<std::string>{});
    std::set<std::string> also(said.begin(), said.end());

    EXPECT_TRUE(Finishes(c, Level(), SourceAssets()))
        << "the recorded winner no longer finishes " << Level() << ": search it again";
    if (!without.empty()) {
      EXPECT_EQ(Finishes(c, Level(), bare.path()), also.count("without") > 0)
          << "without its featured elements " << Level() << " is finished by this stroke";
    }
    for (int other : testing_support::ShippedLevels()) {
      std::string name = "Level" + std::to_string(other);
      if (name == Level()) continue;
      EXPECT_EQ(Finishes(c, name, SourceAssets()), also.count(name) > 0)
          << "the " << Level() << " stroke finishes " << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, SearchRecordsTest,
                         ::testing::ValuesIn(testing_support::ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
#endif
