// The scribball app as a child process: its command line, exit codes, --check, the
// screenshot, and a replay round trip that must end in the same state.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/replay_file.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using testing_support::AppResult;
using testing_support::RunProgram;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace {

class AppTest : public ::testing::Test {
 protected:
  AppResult Run(std::vector<std::string> args) {
    std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
    args.insert(args.begin(), {"--data-dir", (scratch.path() / "data").string()});
    return RunProgram(app, args);
  }
  std::string File(const std::string& relative) const {
    return (scratch.path() / relative).string();
  }
  static std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The last line a run wrote (the game may log lines of its own before it).
  static std::string LastLine(const std::string& text) {
    if (text.size() < 2) return text;
    size_t start = text.rfind('\n', text.size() - 2);
    return start == std::string::npos ? text : text.substr(start + 1);
  }
  static int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }

  TempDir scratch{"scribball-e2e"};
};

}  // namespace

TEST_F(AppTest, VersionAndHelp) {
  AppResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_TRUE(version.out.starts_with("scribball ")) << version.out;
  EXPECT_EQ(Lines(version.out), 1);

  AppResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* flag :
       {"--scene NAME", "--headless", "--frames N", "--replay FILE", "--record FILE",
        "--screenshot FILE", "--data-dir DIR", "--assets DIR", "--mute", "--fullscreen",
        "--size WxH", "--check", "--dump FILE", "--version", "--mode classic|countdown"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

TEST_F(AppTest, EveryRunFlagIsAccepted) {
  AppResult r = Run({"--headless", "--frames=3", "--mute", "--mode", "countdown", "--fullscreen",
                     "--size", "90x160", "--scene", "Playground", "--assets",
                     SourceAssets().string(), "--dump", File("d.json")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(Slurp(File("d.json")).find("\"frame\": 3,"), std::string::npos);

  std::ofstream(File("plain-file")) << "x";
  AppResult notAFolder = Run({"--headless", "--data-dir", File("plain-file")});
  EXPECT_EQ(notAFolder.exitCode, 2);
  EXPECT_NE(notAFolder.err.find("--data-dir: cannot use"), std::string::npos) << notAFolder.err;
}

TEST_F(AppTest, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  std::vector<Case> cases{
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"-x"}, "unknown option \"-x\""},
      {{"--headless", "extra"}, "unexpected argument \"extra\""},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--scene"}, "--scene needs a value NAME"},
      {{"--size", "12"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "0x960"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "540x"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "-540x960"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size", "540x960x2"}, "--size: expected WIDTHxHEIGHT"},
      {{"--size=99999x960"}, "--size: expected WIDTHxHEIGHT"},
      {{"--frames", "ten"}, "--frames: expected a whole number"},
      {{"--frames", "-1"}, "--frames: expected a whole number"},
      {{"--mode", "arcade"}, "--mode: expected classic or countdown"},
      {{"--headless", "--assets", "/no/such/folder"}, "--assets: no such folder"},
      {{"--headless", "--scene", "Nowhere"}, "assets/scenes/Nowhere.json: no such scene"},
  };
  for (auto& c : cases) {
    AppResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_TRUE(r.err.starts_with("scribball: ")) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
  }
}

TEST_F(AppTest, BadReplayFilesExitTwoNamingFileAndPath) {
  std::string missing = File("missing.json");
  AppResult r = Run({"--headless", "--replay", missing});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err, "scribball: " + missing + ": no such replay file\n");

  struct Case {
    const char* text;
    std::string says;
  };
  std::vector<Case> cases{
      {"{\"format\": \"scribball-replay\",", ": malformed JSON: "},
      {R"({"format": "scribball-replay", "version": 1, "scene": "Playground", "outcome": "finished",
          "events": [{"frame": -3, "action": "press", "x": 0, "y": 0}]})",
       ": /events/0/frame: expected a whole number of 0 or more"},
      {R"({"format": "scribball-replay", "version": 9, "scene": "Playground", "outcome": "finished", "events": []})",
       ": /version: version 9 is not a replay version this scribball reads (1 to 2)"},
  };
  for (auto& c : cases) {
    std::string file = File("bad.json");
    std::ofstream(file) << c.text;
    AppResult bad = Run({"--headless", "--replay", file});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_TRUE(bad.err.starts_with("scribball: " + file + c.says)) << bad.err;
    EXPECT_EQ(Lines(bad.err), 1);
  }
}

TEST_F(AppTest, CheckPassesOnTheShippedAssetsAndNamesEveryBrokenFile) {
  AppResult shipped = Run({"--check"});
  EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("all valid"), std::string::npos);

  auto copy = scratch.path() / "assets";
  std::filesystem::copy(SourceAssets(), copy, std::filesystem::copy_options::recursive);
  std::ofstream(copy / "scenes" / "Broken.json")
      << R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})";
  std::filesystem::create_directories(copy / "prefabs");
  std::ofstream(copy / "prefabs" / "Bad.json") << R"({"name": "Bad", "active": "yes"})";
  AppResult broken = Run({"--check", "--assets", copy.string()});
  EXPECT_EQ(broken.exitCode, 2);
  EXPECT_NE(broken.err.find("assets/scenes/Broken.json: /objects/1/components/0/type: unknown "
                            "component type \"Nope\"\n"),
            std::string::npos)
      << broken.err;
  EXPECT_NE(
      broken.err.find("assets/prefabs/Bad.json: /active: expected true or false, got a text\n"),
      std::string::npos)
      << broken.err;
  EXPECT_EQ(Lines(broken.err), 2) << broken.err;
}

TEST_F(AppTest, ANumberTooLargeForADoubleIsAnAssetError) {
  testing_support::ScratchAssets assets;
  assets.Write("scenes/Huge.json",
               R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0]}}]})");
  AppResult r =
      Run({"--headless", "--frames", "1", "--assets", assets.path().string(), "--scene", "Huge"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(
      r.err,
      "scribball: assets/scenes/Huge.json: malformed JSON: number overflow parsing '1e999'\n");
  AppResult check = Run({"--check", "--assets", assets.path().string()});
  EXPECT_EQ(check.exitCode, 2);
  EXPECT_EQ(check.err,
            "assets/scenes/Huge.json: malformed JSON: number overflow parsing '1e999'\n");
}

TEST_F(AppTest, ScreenshotIsAPngOfTheAskedSize) {
  std::string png = File("shot.png");
  AppResult r = Run({"--headless", "--frames", "2", "--size", "90x160", "--screenshot", png});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string bytes = Slurp(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 90);
  EXPECT_EQ(be32(20), 160);
}

TEST_F(AppTest, ReplayThatMissesItsOutcomeExitsOneAndSaysWhereItStood) {
  std::string file = File("expect.json");
  std::ofstream(file) << R"({"format": "scribball-replay", "version": 1, "scene": "Playground",
    "outcome": "finished", "settle": 30,
    "events": [{"frame": 4, "action": "press", "x": 0, "y": 0}, {"frame": 9, "action": "release", "x": 1, "y": 0}]})";
  AppResult r = Run({"--headless", "--replay", file});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(LastLine(r.err),
            "replay " + file +
                ": expected \"finished\", reached nothing by frame 40 (2 of 2 events "
                "played; level started at frame 1)\n");

  // Events timed from a level start that never comes (the menu starts none) wait; the run
  // still ends.
  std::string waiting = File("waiting.json");
  std::ofstream(waiting) << R"({"format": "scribball-replay", "version": 1, "scene": "MenuScene",
    "outcome": "none", "settle": 10, "events": [{"frame": 4, "levelStart": 1, "action": "press", "x": 0, "y": 0}]})";
  AppResult stuck = Run({"--headless", "--replay", waiting});
  EXPECT_EQ(stuck.exitCode, 1);
  EXPECT_NE(stuck.err.find("by frame 3614 (0 of 1 events played; no level start reported)"),
            std::string::npos)
      << stuck.err;

  // --frames cuts a replay short; the verdict says how far it got.
  AppResult cut = Run({"--headless", "--replay", file, "--frames", "6"});
  EXPECT_EQ(cut.exitCode, 1);
  EXPECT_NE(cut.err.find("reached nothing by frame 6 (1 of 2 events played"), std::string::npos)
      << cut.err;
}

TEST_F(AppTest, RecordedSessionReplaysToTheSameEndState) {
  // A scripted session timed from the level start: a stroke, a tap, pointer moves
  // without a press.
  app::Replay script;
  script.scene = "Playground";
  script.settle = 20;
  std::vector<app::ReplayEvent>& e = script.events;
  e.push_back({1, 3, app::PointerAction::MOVE, -2.0f, 3.5f});
  e.push_back({1, 5, app::PointerAction::PRESS, -2.0f, 3.0f});
  for (uint64_t f = 6; f < 16; ++f)
    e.push_back({1, f, app::PointerAction::MOVE, -2.0f + 0.25f * (f - 5), 3.0f - 0.125f * (f - 5)});
  e.push_back({1, 16, app::PointerAction::RELEASE, 0.75f, 1.625f});
  e.push_back({1, 30, app::PointerAction::PRESS, 1.0f, -1.0f});
  e.push_back({1, 31, app::PointerAction::RELEASE, 1.0f, -1.0f});
  std::string a = File("a.json"), b = File("b.json"), c = File("c.json");
  std::string error;
  ASSERT_TRUE(app::ReplayFile::Save(script, a, error)) << error;

  AppResult first = Run({"--headless", "--replay", a, "--record", b, "--dump", File("1.json")});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  AppResult second = Run({"--headless", "--replay", b, "--record", c, "--dump", File("2.json")});
  ASSERT_EQ(second.exitCode, 0) << second.err;

  app::Replay recorded = app::ReplayFile::Read(b);
  EXPECT_EQ(recorded.events, script.events);
  EXPECT_EQ(recorded.settle, script.settle);
  EXPECT_EQ(recorded.frames, 53u);
  EXPECT_EQ(recorded.screenWidth, 540);  // the headless default, kept for its playback
  EXPECT_EQ(recorded.screenHeight, 960);
  EXPECT_TRUE(recorded.frameTimes.empty());  // every headless frame lasts 1/60 s
  EXPECT_EQ(Slurp(b), Slurp(c));
  std::string end1 = Slurp(File("1.json")), end2 = Slurp(File("2.json"));
  EXPECT_NE(end1.find("\"activeScene\": \"Playground\""), std::string::npos);
  EXPECT_NE(end1.find("\"frame\": 53"), std::string::npos);  // where the run ended
  EXPECT_EQ(std::hash<std::string>{}(end1), std::hash<std::string>{}(end2));
}
