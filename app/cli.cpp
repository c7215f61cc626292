/*
 * Turns the argument list into Options, driven by one table of flags that serves the lookup, the
 * check of how many values follow, and the help text. ParseCommandLine goes through the arguments
 * once from left to right and stops at the first error with a one-line reason. Nothing is printed
 * or opened here: the caller acts on the returned action. Help and version are only remembered
 * during the loop and decided at its end, so an error found in the loop wins over both.
 */
#include "app/cli.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/shown_text.hpp"
#include "engine/platform/backend.hpp"

#ifndef SCRIBBALL_VERSION
// Used when the build defines no version of its own.
#define SCRIBBALL_VERSION "0.0.0"
#endif

namespace app {

namespace {

bool ParseUnsigned(const std::string& text, uint64_t& out) {
  // At most 12 digits, so the largest value is 999999999999, far below the limit of 64 bits, and
  // the conversion cannot overflow. The loop below refuses signs, spaces and points.
  if (text.empty() || text.size() > 12) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// One row of the table. `values` matters only where `value` is set; with two values, `value` holds
// both names as the help shows them.
struct Flag {
  const char* name;
  const char* value;  // null: takes no value
  const char* help;
  int values = 1;  // how many values follow a flag that takes any
};

const std::vector<Flag>& Flags() {
  // A new flag needs a row here and a branch in ParseCommandLine. Without the row it is an unknown
  // option; without the branch it is accepted and does nothing. The list is static, so the
  // pointers FindFlag returns stay valid.
  static const std::vector<Flag> flags{
      {"--scene", "NAME",
       "open this scene first (default: the title screen \"SplashScene\" if it exists, else the "
       "first scene)"},
      {"--headless", nullptr, "run without a window or sound, in fixed frames of 1/60 s"},
      {"--frames", "N", "stop after N frames"},
      {"--replay", "FILE",
       "play a recorded replay back and exit 0 when it reaches its outcome, else 1"},
      {"--record", "FILE", "record what the player does into a replay file"},
      {"--screenshot", "FILE", "write the last frame as a PNG image"},
      {"--data-dir", "DIR", "keep progress and settings in DIR instead of the user's data folder"},
      {"--assets", "DIR", "read scenes, prefabs and resources from DIR"},
      {"--mute", nullptr, "play no sound"},
      {"--no-ads", nullptr, "show no adverts (no advert request ever fills)"},
      {"--fullscreen", nullptr, "open the window full screen"},
      {"--size", "WxH", "window or image size in pixels, at most 4096 a side (default 540x960)"},
      {"--check", nullptr, "load and validate every scene, prefab and data asset, then exit"},
      {"--dump", "FILE", "at the end of the run, write every live scene object as JSON"},
      {"--frame-times", "FILE",
       "at the end of the run, write how long each frame took and how much of that was work "
       "rather than waiting for its turn (wall clock, ms), one frame a line"},
      {"--mode", "classic|countdown", "the play mode of a level opened directly"},
      {"--editor", "[NAME]",
       "open the level editor on the stored level NAME, or on a new level without NAME"},
      {"--export", "NAME FILE",
       "write the level NAME of the data folder's levels as a shared level file FILE, with "
       "the replay that proves it when it is proven, then exit",
       2},
      {"--import", "FILE",
       "add the shared level FILE to the data folder's levels (under a free name: never over "
       "another level), replay its proof, print one line and exit 0 when the proof finishes "
       "the level, 1 when it is added unproven, 2 when the file cannot be read or breaks a "
       "bound"},
      {"--rate", "NAME",
       "play a fixed sample of 120 strokes on the level NAME of the data folder's levels, keep "
       "the share that finish it beside the level, print it as a difficulty and exit"},
      {"--version", nullptr, "print the version and exit"},
      {"--help", nullptr, "print this help and exit"},
  };
  return flags;
}

const Flag* FindFlag(const std::string& name) {
  for (auto& f : Flags())
    if (name == f.name) return &f;
  return nullptr;
}

// An argument as shown in a message: escaped, and cut to about 100 characters of the
// escaped text (a control character takes six).
std::string Quote(const std::string& s) {
  // Escaping can lengthen the text, so the source is shortened one character at a time until the
  // escaped form fits in 102, its two quotes included. A hundred control characters at six each
  // end up as 16 of them: 96 and the quotes, 98 in all.
  size_t n = std::min<size_t>(s.size(), 100);
  std::string shown = engine::QuotedText(std::string_view(s).substr(0, n));
  while (shown.size() > 102) shown = engine::QuotedText(std::string_view(s).substr(0, --n));
  // The dots mark a cut and go inside the closing quote.
  return n < s.size() ? shown.insert(shown.size() - 1, "...") : shown;
}

}  // namespace

bool ParseSize(const std::string& text, int& width, int& height) {
  // Split at the first x: \"540x960\" gives 540 and 960. In \"1x2x3\" the rest is \"2x3\", which
  // is no number, so it is refused. Width and height are written only once both sides have passed,
  // so a failure leaves the caller's values alone.
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  uint64_t w = 0, h = 0;
  if (!ParseUnsigned(text.substr(0, x), w) || !ParseUnsigned(text.substr(x + 1), h)) return false;
  if (w < 1 || h < 1 || w > engine::kMaxScreenSide || h > engine::kMaxScreenSide) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  Options& o = cl.options;
  // Returns a copy of the result with the error set; the options read so far stay in it, but the
  // action tells the caller not to run.
  auto fail = [&](std::string why) {
    cl.action = CommandLine::Action::USAGE_ERROR;
    cl.error = std::move(why);
    return cl;
  };
  bool help = false, version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::string value;
    bool inlineValue = false;
    if (arg.starts_with("--")) {
      // Only the first equals sign splits, so --scene=a=b asks for the scene \"a=b\". An argument
      // without the two dashes is left whole.
      if (size_t eq = arg.find('='); eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        inlineValue = true;
      }
    }
    // Handled ahead of the table's checks, because they would demand a value. Its row in the table
    // is there for the help text. An empty name, as in --editor=, means a new level, the same as
    // no name.
    if (arg == "--editor") {
      // The name is optional: the next argument, unless it is another option.
      o.editor = true;
      if (inlineValue)
        o.editorLevel = value;
      else if (i + 1 < args.size() && !args[i + 1].starts_with("-"))
        o.editorLevel = args[++i];
      continue;
    }
    const Flag* flag = FindFlag(arg);
    if (!flag) {
      if (!arg.starts_with("-")) return fail("unexpected argument " + Quote(arg) + " (see --help)");
      return fail("unknown option " + Quote(arg) + " (see --help)");
    }
    std::string second;
    if (flag->values == 2) {
      if (inlineValue) return fail(arg + " takes two values " + flag->value);
      // Both values must exist: with --export at index 0, the list needs at least three entries.
      // Empty ones are refused too, since an empty level name later means that no export was asked
      // for.
      if (i + 2 >= args.size() || args[i + 1].empty() || args[i + 2].empty())
        return fail(arg + " needs two values " + flag->value);
      value = args[++i];
      second = args[++i];
    } else if (flag->value) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) return fail(arg + " needs a value " + flag->value);
        value = args[++i];
      }
      // Catches both --scene= and an empty argument after --scene. For the text options an empty
      // field can therefore stand for \"not given\".
      if (value.empty()) return fail(arg + " needs a value " + flag->value);
    } else if (inlineValue) {
      return fail(arg + " takes no value");
    }

    if (arg == "--scene")
      o.scene = value;
    else if (arg == "--headless")
      o.headless = true;
    else if (arg == "--frames") {
      uint64_t n = 0;
      // Zero is allowed, and `frames` is an optional, so a run of 0 frames differs from a run
      // without a limit.
      if (!ParseUnsigned(value, n) || n > kMaxFrames)
        return fail("--frames: expected a whole number from 0 to " + std::to_string(kMaxFrames) +
                    ", got " + Quote(value));
      o.frames = n;
    } else if (arg == "--replay")
      o.replay = value;
    else if (arg == "--record")
      o.record = value;
    else if (arg == "--screenshot")
      o.screenshot = value;
    else if (arg == "--data-dir")
      o.dataDir = value;
    else if (arg == "--assets")
      o.assetsDir = value;
    else if (arg == "--mute")
      o.mute = true;
    else if (arg == "--no-ads")
      o.noAds = true;
    else if (arg == "--fullscreen")
      o.fullscreen = true;
    else if (arg == "--size") {
      if (!ParseSize(value, o.width, o.height))
        return fail("--size: expected WIDTHxHEIGHT such as 540x960 (1 to " +
                    std::to_string(engine::kMaxScreenSide) + " each), got " + Quote(value));
      // Tells an explicit 540x960 from the default of the same size.
      o.sizeGiven = true;
    } else if (arg == "--check")
      o.check = true;
    else if (arg == "--dump")
      o.dump = value;
    else if (arg == "--frame-times")
      o.frameTimes = value;
    else if (arg == "--mode") {
      if (value != "classic" && value != "countdown")
        return fail("--mode: expected classic or countdown, got " + Quote(value));
      o.mode = value;
    } else if (arg == "--export") {
      o.exportLevel = value;
      o.exportFile = second;
    } else if (arg == "--import")
      o.importFile = value;
    else if (arg == "--rate")
      o.rateLevel = value;
    else if (arg == "--version")
      version = true;
    else if (arg == "--help")
      help = true;
  }
  // Tested after the loop, so the order of the two flags does not matter. A request for help or
  // the version lets the clash pass, as neither level file will be touched.
  if (!o.exportLevel.empty() && !o.importFile.empty() && !help && !version)
    return fail("--export and --import cannot be used together");
  if (help)
    cl.action = CommandLine::Action::HELP;
  else if (version)
    cl.action = CommandLine::Action::VERSION;
  return cl;
}

std::string HelpText() {
  std::string text =
      "Usage: scribball [options]\n"
      "Draw strokes that turn into solid bodies and steer the ball into the goal.\n"
      "With no options the window opens on the first scene.\n\nOptions:\n";
  for (auto& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // The help starts in column 28. \"  --mode classic|countdown\" is 26 characters and gets two
    // spaces; a left side of 28 or more would leave no gap, so its help goes on the next line,
    // indented as far.
    if (left.size() < 28)
      left.resize(28, ' ');
    else
      left += "\n" + std::string(28, ' ');
    text += left + f.help + "\n";
  }
  text +=
      "\nExit status: 0 success, 1 a replay that did not reach its expected outcome (or an\n"
      "imported level left unproven), 2 a usage or asset error, 3 progress that could not be\n"
      "saved (the settings store stayed held by another program, the disk full or the data\n"
      "folder not writable).\n";
  return text;
}

std::string VersionText() {
  return std::string("scribball ") + SCRIBBALL_VERSION + "\n";
}

}  // namespace app
