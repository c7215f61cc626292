// The scribball app as a child process: its command line, exit codes, --check, the
// screenshot, and a replay round trip that must end in the same state.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/replay_file.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/env_var.hpp"
#include "tests/support/harness.hpp"

using testing_support::AppResult;
using testing_support::RunProgram;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace {

// Runs the app with a scratch folder that belongs to the fixture. gtest builds a new fixture for
// each test, so runs within one test share a data folder while separate tests do not.
class AppTest : public ::testing::Test {
 protected:
  AppResult Run(std::vector<std::string> args) {
    std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
    // The folder goes in front of the caller's arguments, so a test that passes its own --data-dir
    // puts a second one after it. `args` is a by-value copy, so a caller can reuse its list.
    args.insert(args.begin(), {"--data-dir", (scratch.path() / "data").string()});
    return RunProgram(app, args);
  }
  std::string File(const std::string& relative) const {
    return (scratch.path() / relative).string();
  }
  // Read as bytes, since it also loads PNG files. A missing file gives an empty string, so a test
  // notices it through what it then expects of the contents.
  static std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The last line a run wrote (the game may log lines of its own before it).
  static std::string LastLine(const std::string& text) {
    // Below two characters the `size() - 2` that follows would wrap around.
    if (text.size() < 2) return text;
    // The search starts before the final newline, so that one is not taken for the line's start:
    // "a\nb\n" has size 4, the search runs back from index 2, finds index 1 and returns "b\n". The
    // newline is kept in the result.
    size_t start = text.rfind('\n', text.size() - 2);
    return start == std::string::npos ? text : text.substr(start + 1);
  }
  // Counts newlines, so text after the last newline is not counted as a line.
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
  // Each entry is the flag with its placeholder exactly as the help prints it, so rewording a
  // placeholder there needs the same change here.
  for (const char* flag :
       {"--scene NAME", "--headless", "--frames N", "--replay FILE", "--record FILE",
        "--screenshot FILE", "--data-dir DIR", "--assets DIR", "--mute", "--fullscreen",
        "--size WxH", "--check", "--dump FILE", "--frame-times FILE", "--version",
        "--mode classic|countdown", "--no-ads", "--export NAME FILE", "--import FILE"})
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

TEST_F(AppTest, EveryRunFlagIsAccepted) {
  // Both spellings of a value are used, `--frames=3` joined and `--mode countdown` as two
  // arguments.
  AppResult r =
      Run({"--headless", "--frames=3", "--mute", "--mode", "countdown", "--fullscreen", "--size",
           "90x160", "--scene", "Playground", "--assets", SourceAssets().string(), "--dump",
           File("d.json"), "--frame-times", File("t.txt")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The comma belongs to the search text: without it "frame": 30 would match as well.
  EXPECT_NE(Slurp(File("d.json")).find("\"frame\": 3,"), std::string::npos);
  std::istringstream times(Slurp(File("t.txt")));
  int frames = 0;
  // Reads one pair a turn, the frame's whole time and the part spent working. The loop ends at the
  // first pair that cannot be read, which is not counted, so text that is not a number shows up as
  // too few frames.
  for (double wall, work; times >> wall >> work; ++frames) {  // one line a frame
    EXPECT_GT(work, 0.0);
    EXPECT_LE(work, wall);
  }
  EXPECT_EQ(frames, 3) << Slurp(File("t.txt"));

  // A plain file stands where the data folder should be, so the folder can be neither opened nor
  // created.
  std::ofstream(File("plain-file")) << "x";
  AppResult notAFolder = Run({"--headless", "--data-dir", File("plain-file")});
  EXPECT_EQ(notAFolder.exitCode, 2);
  EXPECT_NE(notAFolder.err.find("--data-dir: cannot use"), std::string::npos) << notAFolder.err;
}

// Whether the dump holds an object of this name, and whether it is active.
std::optional<bool> ActiveInDump(const nlohmann::json& j, const std::string& name) {
  // Searches depth first and returns the first match. An object with the right name but no
  // "active" field does not end the search; its members are still looked through.
  if (j.is_object()) {
    if (j.contains("name") && j["name"] == name && j.contains("active"))
      return j["active"].get<bool>();
    for (const auto& [key, value] : j.items())
      if (auto found = ActiveInDump(value, name)) return found;
  } else if (j.is_array()) {
    for (const auto& value : j)
      if (auto found = ActiveInDump(value, name)) return found;
  }
  // Nothing found is kept apart from found but inactive, so a caller that expects `false` also
  // proves that the object is in the dump.
  return std::nullopt;
}

TEST_F(AppTest, ALevelOpenedDirectlyBringsTheAdvertDriversUpOnceAndNoAdsTurnsAdvertsOff) {
  for (bool noAds : {false, true}) {
    SCOPED_TRACE(noAds ? "--no-ads" : "adverts on");
    std::vector<std::string> args{"--headless", "--scene", "Level1",        "--frames",
                                  "200",        "--dump",  File("ads.json")};
    if (noAds) args.push_back("--no-ads");
    AppResult r = Run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Both streams are joined, so the count below covers a line wherever it was written.
    const std::string all = r.out + r.err;
    for (const char* line : {"ZoMonetization initialized!", "LocalDisplayAds Initialized",
                             "ZoVideoAds Initialized."}) {
      size_t first = all.find(line);
      EXPECT_NE(first, std::string::npos) << line;
      // Together the two checks mean exactly once. When the line is missing altogether, `first +
      // 1` wraps to 0 and this search finds nothing either, so only the check above fails.
      EXPECT_EQ(all.find(line, first + 1), std::string::npos) << line;
    }
    nlohmann::json dump = nlohmann::json::parse(Slurp(File("ads.json")));
    EXPECT_EQ(ActiveInDump(dump, "DisplayAdsInitiator"), true);
    EXPECT_EQ(ActiveInDump(dump, "VideoAdsInitiator"), true);
    // The skip button shows once a rewarded video is ready, which never happens without adverts.
    EXPECT_EQ(ActiveInDump(dump, "SkipButton"), !noAds);
  }
}

TEST_F(AppTest, ColourTagsShowAsColoursOnATerminalAndAreDroppedOnAPipe) {
  std::vector<std::string> args{"--headless", "--scene", "Level1", "--frames", "5"};
  AppResult piped = Run(args);
  ASSERT_EQ(piped.exitCode, 0) << piped.err;
  // The level prefix, the text and the newline are matched as one piece, so a tag left on either
  // side of the message would break the match.
  EXPECT_NE(piped.err.find("[info] ZoMonetization initialized!\n"), std::string::npos) << piped.err;
  EXPECT_EQ(piped.err.find("<color="), std::string::npos) << piped.err;
  EXPECT_EQ(piped.err.find('\x1b'), std::string::npos);
  // The terminal run does not go through Run(), so the data folder that Run() adds has to be put
  // in by hand. This comes after the piped run, which would otherwise get it twice.
  args.insert(args.begin(), {"--data-dir", (scratch.path() / "data").string()});
  AppResult shown =
      testing_support::RunProgramOnTerminal(testing_support::AppPath(SCRIBBALL_APP_PATH), args);
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  // The escape sequence sets a 24-bit foreground colour, here red 0, green 0, blue 255, and the
  // one after the text resets it, so the colour does not run on into later output.
  EXPECT_NE(shown.err.find("\x1b[38;2;0;0;255mZoMonetization initialized!\x1b[0m"),
            std::string::npos)
      << shown.err;
  EXPECT_EQ(shown.err.find("<color="), std::string::npos);
}

TEST_F(AppTest, UsageErrorsExitTwoWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // `says` is a part of the expected message, not all of it. The cases cover unknown options,
  // values missing, unwanted or malformed, sizes outside the range, options that exclude each
  // other, and names of folders and scenes that do not exist.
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
      {{"--size", "16384x16384"}, "(1 to 4096 each), got \"16384x16384\""},
      // Bytes that are not text, shown escaped.
      {{"--headless", "--assets", "/no/such/\xff\x1b[2J"},
       "--assets: no such folder \"/no/such/\\xff\\x1b[2J\""},
      // Escaped, a long argument still makes a short line.
      {{std::string(200, '\x06')}, "unexpected argument \"\\u0006\\u0006"},
      {{"--frames", "ten"}, "--frames: expected a whole number"},
      {{"--frames", "-1"}, "--frames: expected a whole number"},
      {{"--mode", "arcade"}, "--mode: expected classic or countdown"},
      {{"--export", "Ramp"}, "--export needs two values NAME FILE"},
      {{"--export=Ramp", "out.json"}, "--export takes two values NAME FILE"},
      {{"--import", "a.json", "--export", "Ramp", "b.json"}, "cannot be used together"},
      {{"--headless", "--assets", "/no/such/folder"}, "--assets: no such folder"},
      {{"--headless", "--scene", "Nowhere"}, "assets/scenes/Nowhere.json: no such scene"},
  };
  for (auto& c : cases) {
    AppResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.says;
    EXPECT_TRUE(r.err.starts_with("scribball: ")) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    // Bounds the line after escaping: the argument of 200 control characters grows to 1200
    // characters at six each, so it passes only if the message shortens what it quotes.
    EXPECT_LT(r.err.size(), 200u) << r.err;
  }
}

TEST_F(AppTest, BadReplayFilesExitTwoNamingFileAndPath) {
  std::string missing = File("missing.json");
  AppResult r = Run({"--headless", "--replay", missing});
  EXPECT_EQ(r.exitCode, 2);
  // The whole of standard error is compared, so no log line may come before the reason.
  EXPECT_EQ(r.err, "scribball: " + missing + ": no such replay file\n");

  struct Case {
    const char* text;
    std::string says;
  };
  // One case for each stage of reading: text that ends too early, a field with a value out of
  // range, and a version the reader does not know. The path in a message counts from 0, so
  // /events/0 is the first event.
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
    // Only the start is compared, because the JSON parser's own wording follows in the first case.
    EXPECT_TRUE(bad.err.starts_with("scribball: " + file + c.says)) << bad.err;
    EXPECT_EQ(Lines(bad.err), 1);
  }
}

// Damaged or odd input ends the run with one short line that names the file and says
// what is wrong with it.
TEST_F(AppTest, DamagedInputIsOneShortLineNamingTheFile) {
  namespace fs = std::filesystem;
  // The damage is done to a copy, so the source assets stay as they are for the other tests.
  fs::path assets = File("assets");
  fs::copy(SourceAssets(), assets, fs::copy_options::recursive);
  // A folder with a scene file's name: it exists, so a check for existence alone would let it
  // through.
  fs::create_directories(assets / "scenes" / "Folder.json");
  std::string replay = File("elsewhere.json");
  std::ofstream(replay) << R"({"format": "scribball-replay", "version": 1, "scene": "Nowhere",
                               "outcome": "finished", "events": []})";
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // /dev/zero never reaches an end, so it has to be refused by its kind before it is read. The
  // scene name of 5000 characters is quoted as its first 51, three dots and its last 57, which
  // makes 111.
  std::vector<Case> cases{
      {{"--assets", assets.string(), "--scene", "Folder"},
       "assets/scenes/Folder.json: a folder, not a file"},
      {{"--replay", scratch.path().string()},
       scratch.path().string() + ": a folder, not a replay file"},
      {{"--replay", "/dev/zero"}, "/dev/zero: not a regular file, so not a replay file"},
      {{"--replay", replay}, replay + ": /scene: assets/scenes/Nowhere.json: no such scene"},
      {{"--scene", std::string(5000, 's')},
       "scene \"" + std::string(51, 's') + "..." + std::string(57, 's') +
           "\": not a scene name (over 200 characters)"},
  };
  for (auto& c : cases) {
    // One frame is enough, and a case that is wrongly accepted ends by itself instead of running
    // on.
    c.args.insert(c.args.begin(), {"--headless", "--frames", "1"});
    AppResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.line;
    EXPECT_EQ(r.err, "scribball: " + c.line + "\n");
  }
  // A damaged physics.json is told once, as the reason of the exit, not blamed on the
  // prefabs that name its layers.
  std::ofstream(assets / "settings" / "physics.json") << "{\"layers\": [";
  AppResult r = Run({"--headless", "--frames", "1", "--assets", assets.string()});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_TRUE(r.err.starts_with("scribball: assets/settings/physics.json: malformed JSON"))
      << r.err;
}

TEST_F(AppTest, CheckPassesOnTheShippedAssetsAndNamesEveryBrokenFile) {
  AppResult shipped = Run({"--check"});
  EXPECT_EQ(shipped.exitCode, 0) << shipped.err;
  EXPECT_NE(shipped.out.find("all valid"), std::string::npos);

  auto copy = scratch.path() / "assets";
  std::filesystem::copy(SourceAssets(), copy, std::filesystem::copy_options::recursive);
  // The fault sits in the second object, so the reported path must hold index 1 for the object and
  // 0 for its first component. The first object is valid and must not be named.
  std::ofstream(copy / "scenes" / "Broken.json")
      << R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})";
  std::filesystem::create_directories(copy / "prefabs");
  std::ofstream(copy / "prefabs" / "Bad.json") << R"({"name": "Bad", "active": "yes"})";
  // A sound that is a link to a file outside the folder, as loading refuses it.
  std::filesystem::copy_file(copy / "resources" / "audio" / "success.wav",
                             scratch.path() / "outside.wav");
  // The link's target is a copy of a sound that passes the check, so the only thing wrong with it
  // is where it lies.
  std::filesystem::create_symlink(scratch.path() / "outside.wav",
                                  copy / "resources" / "audio" / "linked.wav");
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
  EXPECT_NE(broken.err.find("assets/resources/audio/linked.wav: a link that leads outside the "
                            "assets folder\n"),
            std::string::npos)
      << broken.err;
  // Three faults were planted, so exactly three lines show that the check goes on after the first
  // one and blames none of the other files.
  EXPECT_EQ(Lines(broken.err), 3) << broken.err;
}

TEST_F(AppTest, ANumberTooLargeForADoubleIsAnAssetError) {
  testing_support::ScratchAssets assets;
  // 1e999 is well-formed JSON, but the largest double is about 1.8e308, so it fails when the
  // number is converted and not for its syntax.
  assets.Write("scenes/Huge.json",
               R"({"objects": [{"name": "A", "transform": {"position": [1e999, 0]}}]})");
  AppResult r =
      Run({"--headless", "--frames", "1", "--assets", assets.path().string(), "--scene", "Huge"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(
      r.err,
      "scribball: assets/scenes/Huge.json: malformed JSON: number overflow parsing '1e999'\n");
  // The check finds the same fault without opening the scene by name. Its lines begin with the
  // file, not with "scribball: ", since it lists files and does not report one reason for an exit.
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
  // Guards the reads below, which reach byte 23.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG stores its numbers with the highest byte first. The casts to uint8_t matter where char is
  // signed: a byte of 0x80 or more would otherwise turn negative and spoil the bits above it.
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
           (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
  };
  // After the 8-byte signature come the first chunk's length (bytes 8 to 11) and type (12 to 15),
  // then the picture's width at 16 and its height at 20.
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 90);
  EXPECT_EQ(be32(20), 160);
}

// SDL and the sound, picture, font and cipher libraries are opened when first used: a
// headless replay loads none of them, and a screenshot of a level with text opens SDL and
// the picture and font ones, not the sound.
TEST_F(AppTest, LibrariesARunDoesNotUseAreNotLoaded) {
  // Makes the dynamic loader of the child process write a line to standard error for each library
  // file it opens; `loaded` searches those lines.
  testing_support::EnvVar debug("LD_DEBUG", "files");
  auto loaded = [](const AppResult& r, const std::string& library) {
    return r.err.find("file=" + library) != std::string::npos;
  };
  AppResult replay =
      Run({"--headless", "--replay", (SourceAssets() / "solutions/Level1.json").string()});
  ASSERT_EQ(replay.exitCode, 0) << LastLine(replay.err);
  // Without this control the checks below would pass just as well if the loader had printed
  // nothing. The physics library is one that a replay is sure to need.
  ASSERT_TRUE(loaded(replay, "libbox2d")) << "the loader said nothing of what it loads";
  for (const char* library :
       {"libSDL2-2.0", "libSDL2_mixer", "libSDL2_image", "libSDL2_ttf", "libcrypto", "libX11"})
    EXPECT_FALSE(loaded(replay, library)) << library;

  std::string png = File("shot.png");
  AppResult shot = Run({"--headless", "--frames", "2", "--scene", "Level1", "--screenshot", png});
  ASSERT_EQ(shot.exitCode, 0) << LastLine(shot.err);
  EXPECT_TRUE(loaded(shot, "libSDL2-2.0"));
  EXPECT_TRUE(loaded(shot, "libSDL2_image"));
  EXPECT_TRUE(loaded(shot, "libSDL2_ttf"));
  EXPECT_FALSE(loaded(shot, "libSDL2_mixer"));
  EXPECT_EQ(Slurp(png).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

// Output files are written whole or not at all: through a symbolic link to its target,
// never over a device or a pipe, and a disk that fills up leaves no file behind; every
// failure exits 2 with one line.
TEST_F(AppTest, OutputFilesAreWrittenWholeOrRefused) {
  namespace fs = std::filesystem;
  std::vector<std::string> run = {"--headless", "--frames", "2", "--size", "90x160"};
  // Starts from a fresh copy of the common arguments on each call, so options of one run do not
  // pile up in the next.
  auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = run;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Through a link: the link stays, its target gets the recording.
  fs::path real = File("real.json"), link = File("link.json");
  // The target does not exist yet, so the link dangles and the write has to create the file it
  // points to.
  fs::create_symlink(real, link);
  AppResult through = Run(with({"--record", link.string()}));
  ASSERT_EQ(through.exitCode, 0) << through.err;
  // symlink_status looks at the link itself; plain status would follow it and report on the
  // target.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_NO_THROW(app::ReplayFile::Read(real));

  // A pipe stands for what is not a regular file (a device node as well).
  fs::path pipe = File("pipe");
  // Nothing reads from this pipe, and opening such a pipe for writing normally blocks, so the app
  // has to check the kind of file first or the test would hang.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const char* flag : {"--record", "--dump", "--screenshot"}) {
    AppResult refused = Run(with({flag, pipe.string()}));
    EXPECT_EQ(refused.exitCode, 2) << flag;
    // The last line is the reason of the exit (the log's start-up lines come before it).
    std::string reason = "scribball: " + std::string(flag) + ": cannot write \"" + pipe.string() +
                         "\": not a regular file (a device or a pipe); refusing to replace it\n";
    // Keeps the subtraction in the next check from wrapping when the output is shorter than the
    // reason.
    ASSERT_GE(refused.err.size(), reason.size()) << refused.err;
    EXPECT_EQ(refused.err.substr(refused.err.size() - reason.size()), reason);
    EXPECT_TRUE(fs::is_fifo(pipe)) << flag;
  }
  AppResult full = Run(with({"--screenshot", "/dev/full"}));
  EXPECT_EQ(full.exitCode, 2);
  EXPECT_NE(full.err.find("not a regular file"), std::string::npos) << full.err;

  // A folder that does not exist is not made: one line, before the run, nothing created.
  for (const char* flag : {"--screenshot", "--record", "--dump", "--frame-times"}) {
    fs::path missing = File("no/such/folder/out.file");
    AppResult refused = Run(with({flag, missing.string()}));
    EXPECT_EQ(refused.exitCode, 2) << flag;
    EXPECT_EQ(LastLine(refused.err), "scribball: " + std::string(flag) + ": cannot write \"" +
                                         missing.string() + "\": no folder \"" +
                                         missing.parent_path().string() + "\"\n");
    // Looks at the topmost missing folder, so a path that was created only in part would be
    // noticed too.
    EXPECT_FALSE(fs::exists(File("no"))) << flag;
  }

  // A disk that fills up (a file-size limit of 2 KiB, room for the log on standard error):
  // nothing is left behind.
  std::string app = testing_support::AppPath(SCRIBBALL_APP_PATH);
  // The shell takes the app as $0 and the rest as "$@". Ignoring XFSZ survives the exec, so a
  // write beyond the limit fails with "File too large" in the app instead of the signal ending it.
  std::vector<std::string> limited = {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", app,
                                      "--data-dir", File("data")};
  fs::path dump = File("out/dump.json"), shot = File("out/shot.png");
  // The outputs get a folder of their own, apart from the data folder, so that it can be checked
  // for being empty at the end.
  fs::create_directories(File("out"));
  for (auto& arg : with({"--dump", dump.string(), "--screenshot", shot.string()}))
    limited.push_back(arg);
  AppResult cut = RunProgram("/bin/sh", limited);
  EXPECT_EQ(cut.exitCode, 2) << cut.err;
  EXPECT_NE(cut.err.find("--dump: cannot write \"" + dump.string() + "\": File too large"),
            std::string::npos)
      << cut.err;
  // Both outputs are reported, so the failure of the dump does not keep the screenshot from being
  // tried.
  EXPECT_NE(cut.err.find("--screenshot: cannot write"), std::string::npos) << cut.err;
  EXPECT_TRUE(fs::is_empty(File("out")));  // no half file, no partial file
}

TEST_F(AppTest, ReplayThatMissesItsOutcomeExitsOneAndSaysWhereItStood) {
  std::string file = File("expect.json");
  // The last event is at frame 9 and 30 frames of settling follow, so the verdict falls at frame
  // 40, one past 9 + 30. Both events are played; only the outcome is missing, which is why the
  // exit code is 1 and not the 2 of an unreadable file.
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
  // Frame 3614 lies far beyond the event's frame 4 and the 10 of settling: the run keeps waiting
  // for a level start before it gives up, and the event stays unplayed.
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
  // An event holds the number of the level start it is timed from, the frame counted from there,
  // the action and the position.
  e.push_back({1, 3, app::PointerAction::MOVE, -2.0f, 3.5f});
  e.push_back({1, 5, app::PointerAction::PRESS, -2.0f, 3.0f});
  // The stroke moves 0.25 right and 0.125 down each frame: frame 6 is at (-1.75, 2.875), frame 15
  // at (0.5, 1.75), and the release at frame 16 continues the same line. These steps are exact in
  // binary, which helps the exact comparison of events below.
  for (uint64_t f = 6; f < 16; ++f)
    e.push_back({1, f, app::PointerAction::MOVE, -2.0f + 0.25f * (f - 5), 3.0f - 0.125f * (f - 5)});
  e.push_back({1, 16, app::PointerAction::RELEASE, 0.75f, 1.625f});
  e.push_back({1, 30, app::PointerAction::PRESS, 1.0f, -1.0f});
  e.push_back({1, 31, app::PointerAction::RELEASE, 1.0f, -1.0f});
  std::string a = File("a.json"), b = File("b.json"), c = File("c.json");
  std::string error;
  ASSERT_TRUE(app::ReplayFile::Save(script, a, error)) << error;

  // Plays and records in one run, so `b` holds the input as the app received it from `a`. The
  // second run does the same from `b`.
  AppResult first = Run({"--headless", "--replay", a, "--record", b, "--dump", File("1.json")});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  AppResult second = Run({"--headless", "--replay", b, "--record", c, "--dump", File("2.json")});
  ASSERT_EQ(second.exitCode, 0) << second.err;

  app::Replay recorded = app::ReplayFile::Read(b);
  EXPECT_EQ(recorded.events, script.events);
  EXPECT_EQ(recorded.settle, script.settle);
  // The last event comes 31 frames after the level start at frame 1, and 20 frames of settling
  // lead to 52; the run ends one later, at 53, just as 9 + 30 ended at 40 in the test above.
  EXPECT_EQ(recorded.frames, 53u);
  EXPECT_EQ(recorded.screenWidth, 540);  // the headless default, kept for its playback
  EXPECT_EQ(recorded.screenHeight, 960);
  EXPECT_TRUE(recorded.frameTimes.empty());  // every headless frame lasts 1/60 s
  // Recording the playback of a recording must give the same bytes again. `a` is left out of this,
  // since the script sets no frame count or screen size, and the recording holds both.
  EXPECT_EQ(Slurp(b), Slurp(c));
  std::string end1 = Slurp(File("1.json")), end2 = Slurp(File("2.json"));
  EXPECT_NE(end1.find("\"activeScene\": \"Playground\""), std::string::npos);
  EXPECT_NE(end1.find("\"frame\": 53"), std::string::npos);  // where the run ended
  // Compares hashes, so a mismatch prints two numbers and not two whole dumps.
  EXPECT_EQ(std::hash<std::string>{}(end1), std::hash<std::string>{}(end2));
}
