/*
 * Reads replay files into Replay values and writes them back as JSON text. Read checks the path
 * and size and hands the contents to Parse, which goes through the keys in whatever order they
 * come, checks each value, and looks for required keys only at the end. Failures are thrown as a
 * LoadError naming the file and, within the text, the place, such as /events/3/x. In the other
 * direction Format lays out the text, and Save checks event frames before writing it.
 */
#include "app/replay_file.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/json_text.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/platform/output_file.hpp"

namespace app {

using engine::Json;
using engine::JsonKindName;
using engine::LoadError;

namespace {

// Never returns, which is why Text and Count can use a value right after a check, or end on a call
// to this without a return. An empty path is shown as the root.
[[noreturn]] void Fail(const std::string& file, const std::string& path,
                       const std::string& message) {
  throw LoadError(file, path.empty() ? "/" : path, message);
}

// A shipped scene's name, or a scene of the data folder's levels ("levels/<stem>").
bool IsSceneName(const std::string& s) {
  // These names hold a slash, which the loop below refuses, so they have to be tested first.
  if (engine::SceneLoader::DataSceneStem(s)) return true;
  if (s.empty() || s.size() > 200 || s.find("..") != std::string::npos) return false;
  for (char c : s) {
    // A plain char may be signed, and then the bytes of a non-ASCII letter would be negative and
    // pass for control characters.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

// The result refers into the JSON value, so it must not outlive it.
const std::string& Text(const Json& j, const std::string& file, const std::string& path) {
  if (!j.is_string()) Fail(file, path, "expected a text, got " + JsonKindName(j));
  return j.get_ref<const std::string&>();
}

// Takes whole numbers from 0 to the given bound, the bound included. A fraction or another kind of
// value is refused, not rounded.
uint64_t Count(const Json& j, uint64_t most, const std::string& file, const std::string& path) {
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > most) Fail(file, path, "more than " + std::to_string(most));
    return v;
  }
  if (j.is_number_integer())
    Fail(file, path, "expected a whole number of 0 or more, got a negative one");
  Fail(file, path, "expected a whole number, got " + JsonKindName(j));
}

float Coordinate(const Json& j, const std::string& file, const std::string& path) {
  if (!j.is_number()) Fail(file, path, "expected a number, got " + JsonKindName(j));
  double v = j.get<double>();
  // Checked as a double, before narrowing to float. The finite test is needed for NaN, which would
  // slip through the size comparison.
  if (!std::isfinite(v) || std::fabs(v) > ReplayFile::kMaxCoordinate)
    Fail(file, path, "a coordinate out of range");
  return static_cast<float>(v);
}

ReplayEvent ReadEvent(const Json& j, const std::string& file, const std::string& path) {
  if (!j.is_object()) Fail(file, path, "expected an event object, got " + JsonKindName(j));
  ReplayEvent e;
  // A missing key and a given 0 would look alike in the event, so the flags tell them apart. A
  // missing levelStart is no error.
  bool haveFrame = false, haveAction = false, haveX = false, haveY = false;
  for (auto& [key, value] : j.items()) {
    std::string at = path + "/" + key;
    if (key == "frame") {
      e.frame = Count(value, ReplayFile::kMaxFrame, file, at);
      haveFrame = true;
    } else if (key == "levelStart") {
      e.levelStart = static_cast<int>(Count(value, ReplayFile::kMaxLevelStart, file, at));
    } else if (key == "action") {
      const std::string& a = Text(value, file, at);
      if (a == "press")
        e.action = PointerAction::PRESS;
      else if (a == "move")
        e.action = PointerAction::MOVE;
      else if (a == "release")
        e.action = PointerAction::RELEASE;
      else
        Fail(file, at,
             "expected \"press\", \"move\" or \"release\", got \"" + a.substr(0, 40) + "\"");
      haveAction = true;
    } else if (key == "x") {
      e.x = Coordinate(value, file, at);
      haveX = true;
    } else if (key == "y") {
      e.y = Coordinate(value, file, at);
      haveY = true;
    } else {
      // An unknown key is an error and not skipped, so a misspelled optional key such as
      // levelStart cannot silently lose its meaning.
      Fail(file, at, "unknown key \"" + key.substr(0, 40) + "\"");
    }
  }
  if (!haveFrame) Fail(file, path, "an event needs a \"frame\"");
  if (!haveAction) Fail(file, path, "an event needs an \"action\"");
  if (!haveX || !haveY) Fail(file, path, "an event needs \"x\" and \"y\"");
  return e;
}

// The total runs on through all the runs of a file, so many short runs meet the same limit as one
// long one.
FrameTimeRun ReadFrameTimeRun(const Json& j, const std::string& file, const std::string& path,
                              size_t& total) {
  if (!j.is_object()) Fail(file, path, "expected a frame time run, got " + JsonKindName(j));
  FrameTimeRun run;
  bool haveFrame = false, haveSeconds = false;
  for (auto& [key, value] : j.items()) {
    std::string at = path + "/" + key;
    if (key == "frame") {
      run.frame = Count(value, ReplayFile::kMaxFrame, file, at);
      haveFrame = true;
    } else if (key == "levelStart") {
      run.levelStart = static_cast<int>(Count(value, ReplayFile::kMaxLevelStart, file, at));
    } else if (key == "seconds") {
      if (!value.is_array()) Fail(file, at, "expected an array, got " + JsonKindName(value));
      if (value.empty()) Fail(file, at, "a run needs at least one frame time");
      total += value.size();
      // The limit is tested before memory is reserved for the run.
      if (total > ReplayFile::kMaxFrameTimes)
        Fail(file, at, "more than " + std::to_string(ReplayFile::kMaxFrameTimes) + " frame times");
      run.seconds.reserve(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        std::string sp = at + "/" + std::to_string(i);
        if (!value[i].is_number())
          Fail(file, sp, "expected a number, got " + JsonKindName(value[i]));
        double v = value[i].get<double>();
        // Written as a negation so that NaN, for which every comparison is false, is refused too.
        // Zero is a valid frame time.
        if (!(v >= 0) || v > ReplayFile::kMaxFrameSeconds)
          Fail(file, sp, "a frame time out of range (0 to 10 seconds)");
        run.seconds.push_back(static_cast<float>(v));
      }
      haveSeconds = true;
    } else {
      Fail(file, at, "unknown key \"" + key.substr(0, 40) + "\"");
    }
  }
  if (!haveFrame) Fail(file, path, "a frame time run needs a \"frame\"");
  if (!haveSeconds) Fail(file, path, "a frame time run needs \"seconds\"");
  // The frame alone was checked above; this bounds the end of the run as well. A run at frame 100
  // with 50 times is tested as 150.
  if (run.frame + run.seconds.size() > ReplayFile::kMaxFrame)
    Fail(file, path, "a run past frame " + std::to_string(ReplayFile::kMaxFrame));
  return run;
}

// Nine significant digits read back as the same float, even through a double.
std::string Exact(float v) {
  return fmt::format("{:.9g}", static_cast<double>(v));
}

}  // namespace

// These words must stay the ones ReadEvent accepts, or written replays could not be read again.
const char* PointerActionName(PointerAction action) {
  switch (action) {
    case PointerAction::PRESS:
      return "press";
    case PointerAction::MOVE:
      return "move";
    case PointerAction::RELEASE:
      return "release";
  }
  // Reached only by a value outside the enum.
  return "move";
}

Replay ReplayFile::Parse(std::string_view text, const std::string& file) {
  // Size is tested before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMaxBytes) Fail(file, "", "a replay file larger than 32 MiB");
  Json root;
  try {
    root = engine::ParseJsonText(text, kMaxDepth);
  } catch (const engine::JsonTextError& e) {
    // The JSON error knows the place but not the file, so it is thrown again with the file's name.
    throw LoadError(file, e.path, e.message);
  }
  if (!root.is_object()) Fail(file, "/", "expected a replay object, got " + JsonKindName(root));
  Replay r;
  bool haveFormat = false, haveVersion = false, haveScene = false, haveOutcome = false,
       haveEvents = false;
  std::string versionTwo;  // where a key only version 2 knows stands
  for (auto& [key, value] : root.items()) {
    std::string at = "/" + key;
    if (key == "format") {
      if (Text(value, file, at) != kFormat)
        Fail(file, at, std::string("expected \"") + kFormat + "\"");
      haveFormat = true;
    } else if (key == "version") {
      if (!value.is_number_integer())
        Fail(file, at, "expected a whole number, got " + JsonKindName(value));
      // Version 1 is still read, though Format writes only the current one.
      if (value.get<int64_t>() != 1 && value.get<int64_t>() != kVersion)
        Fail(file, at,
             "version " + value.dump() + " is not a replay version this scribball reads (1 to " +
                 std::to_string(kVersion) + ")");
      r.version = static_cast<int>(value.get<int64_t>());
      haveVersion = true;
    } else if (key == "scene") {
      r.scene = Text(value, file, at);
      if (!IsSceneName(r.scene)) Fail(file, at, "not a scene name");
      haveScene = true;
    } else if (key == "mode") {
      r.mode = Text(value, file, at);
      // The mode may be left out and then stays empty, but an empty text given for it is refused.
      if (r.mode != "classic" && r.mode != "countdown")
        Fail(file, at, "expected \"classic\" or \"countdown\"");
    } else if (key == "outcome") {
      const std::string& o = Text(value, file, at);
      if (o == "finished")
        r.outcome = engine::PlayOutcome::FINISHED;
      else if (o == "gameover")
        r.outcome = engine::PlayOutcome::GAMEOVER;
      else if (o == "none")
        r.outcome = engine::PlayOutcome::NONE;
      else
        Fail(file, at, "expected \"finished\", \"gameover\" or \"none\"");
      haveOutcome = true;
    } else if (key == "settle") {
      r.settle = Count(value, kMaxFrame, file, at);
    } else if (key == "frames") {
      r.frames = Count(value, kMaxFrame, file, at);
      // Only the first such key is remembered, for the message. The version may stand later in the
      // text, so the test waits until all keys are read.
      versionTwo = versionTwo.empty() ? at : versionTwo;
    } else if (key == "screen") {
      if (!value.is_array() || value.size() != 2)
        Fail(file, at, "expected [width, height] in pixels");
      r.screenWidth = static_cast<int>(Count(value[0], kMaxScreenSide, file, at + "/0"));
      r.screenHeight = static_cast<int>(Count(value[1], kMaxScreenSide, file, at + "/1"));
      // Format takes a side of 0 to mean that no size is known, so a file may not state one.
      if (r.screenWidth == 0 || r.screenHeight == 0) Fail(file, at, "a screen of no pixels");
      versionTwo = versionTwo.empty() ? at : versionTwo;
    } else if (key == "frameTimes") {
      if (!value.is_array()) Fail(file, at, "expected an array, got " + JsonKindName(value));
      size_t total = 0;
      for (size_t i = 0; i < value.size(); ++i) {
        std::string rp = at + "/" + std::to_string(i);
        FrameTimeRun run = ReadFrameTimeRun(value[i], file, rp, total);
        if (!r.frameTimes.empty()) {
          const FrameTimeRun& prev = r.frameTimes.back();
          // Under one level start, a run at frame 10 with three times fills 10 to 12, so the next
          // may begin at 13 but not at 12. Under a later start, frame numbers may begin low again.
          if (run.levelStart < prev.levelStart ||
              (run.levelStart == prev.levelStart && run.frame < prev.frame + prev.seconds.size()))
            Fail(file, rp, "frame time runs out of order or overlapping");
        }
        r.frameTimes.push_back(std::move(run));
      }
      versionTwo = versionTwo.empty() ? at : versionTwo;
    } else if (key == "events") {
      if (!value.is_array()) Fail(file, at, "expected an array, got " + JsonKindName(value));
      // Tested before the reserve, so an overlong list is refused without memory being set aside
      // for it.
      if (value.size() > kMaxEvents)
        Fail(file, at, "more than " + std::to_string(kMaxEvents) + " events");
      r.events.reserve(value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        std::string ep = at + "/" + std::to_string(i);
        ReplayEvent e = ReadEvent(value[i], file, ep);
        if (!r.events.empty()) {
          const ReplayEvent& prev = r.events.back();
          // Equal frames are allowed, since a press and a move can share one. ReplayPlayer depends
          // on this order: it waits at the first event not yet due.
          if (e.levelStart < prev.levelStart ||
              (e.levelStart == prev.levelStart && e.frame < prev.frame))
            Fail(file, ep,
                 "events out of order: each event must come at or after the one before it");
        }
        r.events.push_back(e);
      }
      haveEvents = true;
    } else {
      Fail(file, at, "unknown key \"" + key.substr(0, 40) + "\"");
    }
  }
  // Mode, settle, frames, screen and frameTimes are optional; the keys tested here are not.
  if (!haveFormat) Fail(file, "/", std::string("a replay needs \"format\": \"") + kFormat + "\"");
  if (!haveVersion) Fail(file, "/", "a replay needs a \"version\"");
  if (!haveScene) Fail(file, "/", "a replay needs a \"scene\"");
  if (!haveOutcome) Fail(file, "/", "a replay needs an \"outcome\"");
  if (!haveEvents) Fail(file, "/", "a replay needs \"events\"");
  // The error points at the version 2 key that was found, not at the version.
  if (r.version < 2 && !versionTwo.empty()) Fail(file, versionTwo, "needs \"version\": 2");
  return r;
}

Replay ReplayFile::Read(const std::filesystem::path& file, const std::string& shownAs) {
  std::string shown = shownAs.empty() ? file.string() : shownAs;
  std::error_code ec;
  // With an error code this call does not throw. A path whose status cannot be found out counts as
  // not existing on the next line, and links are followed.
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw LoadError(shown, "", "no such replay file");
  if (std::filesystem::is_directory(status))
    throw LoadError(shown, "", "a folder, not a replay file");
  // Keeps out pipes and devices, where a read could block or never end.
  if (!std::filesystem::is_regular_file(status))
    throw LoadError(shown, "", "not a regular file, so not a replay file");
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(shown, "", "cannot be read");
  // Refused before the contents are loaded into memory. Parse tests the length again on what was
  // actually read.
  if (size > kMaxBytes) throw LoadError(shown, "", "a replay file larger than 32 MiB");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(shown, "", "cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  return Parse(buffer.str(), shown);
}

// The text is laid out by hand to give each event a line of its own. The version written is the
// current one, whatever the replay was read as.
std::string ReplayFile::Format(const Replay& r) {
  Json head = Json::object();
  head["format"] = kFormat;
  head["version"] = kVersion;
  head["scene"] = r.scene;
  // An empty mode is left out because Parse would refuse it.
  if (!r.mode.empty()) head["mode"] = r.mode;
  head["outcome"] = engine::PlayOutcomeName(r.outcome);
  head["settle"] = r.settle;
  head["frames"] = r.frames;
  if (r.screenWidth > 0 && r.screenHeight > 0)
    head["screen"] = Json::array({r.screenWidth, r.screenHeight});
  std::string out = "{\n";
  // Each line can end in a comma because the events always follow. The dump call quotes and
  // escapes the values.
  for (auto& [key, value] : head.items()) out += "  \"" + key + "\": " + value.dump() + ",\n";
  if (!r.frameTimes.empty()) {
    out += "  \"frameTimes\": [";
    for (size_t i = 0; i < r.frameTimes.size(); ++i) {
      const FrameTimeRun& run = r.frameTimes[i];
      out += (i ? ",\n    " : "\n    ");
      out += fmt::format("{{\"frame\": {}", run.frame);
      // Left out for the run's own start, number 0, to keep the text short.
      if (run.levelStart > 0) out += fmt::format(", \"levelStart\": {}", run.levelStart);
      out += ", \"seconds\": [";
      for (size_t k = 0; k < run.seconds.size(); ++k) {
        // Eight times to a line: the break comes before the values at index 8, 16 and so on, and
        // index 0 gets no separator.
        if (k) out += k % 8 ? ", " : ",\n      ";
        out += Exact(run.seconds[k]);
      }
      out += "]}";
    }
    out += "\n  ],\n";
  }
  out += "  \"events\": [";
  for (size_t i = 0; i < r.events.size(); ++i) {
    const ReplayEvent& e = r.events[i];
    out += (i ? ",\n    " : "\n    ");
    out += fmt::format("{{\"frame\": {}", e.frame);
    if (e.levelStart > 0) out += fmt::format(", \"levelStart\": {}", e.levelStart);
    out += fmt::format(", \"action\": \"{}\", \"x\": {}, \"y\": {}}}", PointerActionName(e.action),
                       Exact(e.x), Exact(e.y));
  }
  // An empty list closes on the line it opened on.
  out += r.events.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

bool ReplayFile::Save(const Replay& replay, const std::filesystem::path& file, std::string& error) {
  // Parse would refuse such an event, so nothing is written. The frame counts from its level
  // start, so a long session of short levels can still be saved.
  for (const ReplayEvent& e : replay.events)
    if (e.frame > kMaxFrame) {
      error = "cannot write \"" + file.string() + "\": an event at frame " +
              std::to_string(e.frame) + " of a level, beyond the " + std::to_string(kMaxFrame) +
              " frames a replay holds";
      return false;
    }
  // The settle time is cut on a copy, so the caller's replay stays as it was. Unlike an event out
  // of range, a long settle does not stop the save.
  Replay bounded = replay;
  bounded.settle = std::min(bounded.settle, kMaxFrame);
  // Whole or not at all; through a link, never over a device.
  return engine::WriteOutputFile(file, Format(bounded), error);
}

}  // namespace app
