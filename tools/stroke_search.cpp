// Measures how easily a level falls: tries many strokes a player might draw and counts
// those that finish it.
//
//     stroke_search [--assets DIR] [--level NAME]... [-j N] [--candidates N] [--pairs N]
//                   [--step S] [--x LIST] [--y LIST] [--angles LIST] [--lengths LIST]
//                   [--bends LIST] [--moments LIST] [--settle FRAMES] [--winners]
//                   [--bypasses [--featured FILE]] [--overlap [--overlap-winners N]]
//                   [--record DIR [--sample N]]
//
// A candidate is one stroke, or two drawn one after the other: a straight or gently bent
// line from a start point, at an angle (degrees, counter-clockwise from the right), of a
// length (world units), bent sideways by a share of its length, pressed a number of
// frames after the level starts. Each is drawn as a hand draws, one pointer move a frame
// through the replay input, and played headless on the real game. The grid is every
// start point (--x by --y, or a --step spaced grid over the screen) with every angle,
// length, bend and moment; two-stroke candidates (--pairs) are pairs of grid strokes
// drawn at random with a fixed seed. --candidates keeps an evenly spread share of them.
//
// One line per level: how many candidates finish it in classic mode and, played again in
// countdown mode, how many finish with three stars (tried on the classic winners: events
// count from the level start, so the same stroke meets the same physics). --winners
// lists each winning candidate too. --bypasses runs the same search on a copy of each
// level without its featured elements (the "without" names of the featured-element list,
// taken away together) and prints a line for it: a needed element leaves no win.
// --overlap plays each level's classic winners (or an evenly spread --overlap-winners of
// them) on every other level of the assets folder (the same strokes, only the scene
// changed) and prints the levels they finish and the largest share.
// --record writes each searched level's figures to DIR/<level>.json: the counts, the
// winners' finish times, the bypass and the overlap, and a --sample of winners (default one; those
// that finish something else first) with what each finishes besides its level, which the level
// tests play again.
// Candidates run in up to -j forked processes, one per
// candidate: the game keeps class-wide state, so each run gets a process of its own.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "app/replay_file.hpp"
#include "app/run_loop.hpp"
#include "engine/storage/settings_store.hpp"
#include "tools/stroke_candidate.hpp"

namespace fs = std::filesystem;

namespace {

using tools::Candidate;
using tools::Describe;
using tools::ReplayOf;
using tools::Stroke;

struct Grid {
  std::vector<float> xs, ys, angles{0, 45, 90, 135, 180, 225, 270, 315}, lengths{1.5f, 3.0f},
      bends{0, 0.2f};
  std::vector<int> moments{10};
};

// What one candidate did, as the forked run's exit status.
enum Result { kClassic = 1, kCountdownThreeStars = 2, kFault = 64 };

int LevelNumber(const std::string& scene) {
  static const std::regex name(R"(Level([0-9]{1,4}))");
  std::smatch m;
  return std::regex_match(scene, m, name) ? std::stoi(m[1]) : 0;
}

// The level seconds from the level start to the finish, read from the replay's verdict
// ("reached "finished" at frame F ... level started at frame S"); -1 where not found.
float FinishSeconds(const std::string& verdict) {
  static const std::regex finish(R"(reached "finished" at frame ([0-9]+))");
  static const std::regex start(R"(level started at frame ([0-9]+))");
  std::smatch f, s;
  if (!std::regex_search(verdict, f, finish) || !std::regex_search(verdict, s, start)) return -1;
  return static_cast<float>(std::stol(f[1]) - std::stol(s[1])) / 60.0f;
}

// Plays the candidate in the forked process and writes its classic finish seconds into
// `seconds`, memory shared with the parent; never returns.
[[noreturn]] void RunCandidate(const Candidate& c, const fs::path& assets, const std::string& scene,
                               int settle, float* seconds) {
  int devnull = open("/dev/null", O_WRONLY);
  if (devnull >= 0) {
    dup2(devnull, 1);
    dup2(devnull, 2);
  }
  char pattern[] = "/tmp/scribball-search-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) _exit(kFault);
  fs::path scratch = made;
  fs::path file = scratch / "candidate.json";
  std::string error;
  int result = kFault;
  if (app::ReplayFile::Save(ReplayOf(c, scene, settle), file, error)) {
    auto play = [&](const char* mode, std::string* verdict) {
      std::ostringstream quiet;
      fs::path data = scratch / mode;
      int status = app::Main({"--headless", "--assets", assets.string(), "--data-dir",
                              data.string(), "--replay", file.string(), "--mode", mode},
                             quiet, quiet);
      if (verdict) *verdict = quiet.str();
      return status;
    };
    std::string verdict;
    int classic = play("classic", &verdict);
    result = 0;
    if (classic == app::EXIT_OK || classic == app::EXIT_PROGRESS_LOST) {
      result |= kClassic;
      *seconds = FinishSeconds(verdict);
      int countdown = play("countdown", nullptr);
      if (countdown == app::EXIT_OK) {
        engine::SettingsStore store(scratch / "countdown" / "settings.db");
        // Stars are stored 0-based: 2 is three stars.
        if (store.GetInt("Star" + std::to_string(LevelNumber(scene)), -1) == 2)
          result |= kCountdownThreeStars;
      }
    } else if (classic != app::EXIT_REPLAY_FAILED) {
      result = kFault;
    }
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  _exit(result);
}

// A folder removed when the object goes.
struct Scratch {
  fs::path path;
  Scratch() {
    char pattern[] = "/tmp/scribball-bypass-XXXXXX";
    if (const char* made = mkdtemp(pattern)) path = made;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

// Fills `into` as an assets folder holding the level alone, without the named top-level objects
// (named by "name", else by "prefab"); `missing` names those it did not find.
void CopyWithout(const fs::path& assets, const std::string& level,
                 const std::vector<std::string>& names, const Scratch& copy, std::string& missing) {
  std::error_code ec;
  for (const char* folder : {"settings", "prefabs", "resources"})
    fs::copy(assets / folder, copy.path / folder, fs::copy_options::recursive, ec);
  fs::create_directories(copy.path / "scenes", ec);
  std::ifstream in(assets / "scenes" / (level + ".json"));
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  nlohmann::json kept = nlohmann::json::array();
  std::vector<bool> found(names.size(), false);
  if (scene.is_object() && scene.contains("objects") && scene["objects"].is_array())
    for (auto& o : scene["objects"]) {
      std::string name = o.value("name", o.value("prefab", ""));
      auto it = std::find(names.begin(), names.end(), name);
      if (it == names.end())
        kept.push_back(o);
      else
        found[static_cast<size_t>(it - names.begin())] = true;
    }
  for (size_t i = 0; i < names.size(); ++i)
    if (!found[i]) missing += (missing.empty() ? "" : ", ") + names[i];
  if (scene.is_object()) scene["objects"] = kept;
  std::ofstream(copy.path / "scenes" / (level + ".json")) << scene.dump(2);
}

struct Outcome {
  std::vector<int> results;     // each candidate's Result bits
  std::vector<float> finishes;  // each classic winner's level seconds to the finish, else -1
  double seconds = 0;           // wall clock
  bool Won(size_t i) const { return results[i] != kFault && (results[i] & kClassic); }
};

// Each candidate's result on the level, played in up to `jobs` processes at once.
Outcome Search(const std::vector<Candidate>& candidates, const fs::path& assets,
               const std::string& level, int settle, int jobs) {
  auto start = std::chrono::steady_clock::now();
  std::vector<int> results(candidates.size(), kFault);
  // The children write their finish times here.
  const size_t bytes = std::max<size_t>(1, candidates.size()) * sizeof(float);
  void* shared = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("stroke_search: mmap");
    return {results, std::vector<float>(candidates.size(), -1), 0};
  }
  float* finishes = static_cast<float*>(shared);
  std::fill(finishes, finishes + candidates.size(), -1.0f);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  while (next < candidates.size() || !running.empty()) {
    while (next < candidates.size() && running.size() < static_cast<size_t>(jobs)) {
      std::fflush(stdout);
      std::fflush(stderr);
      pid_t pid = fork();
      if (pid == 0) RunCandidate(candidates[next], assets, level, settle, finishes + next);
      if (pid < 0) {
        std::perror("stroke_search: fork");
        break;
      }
      running[pid] = next++;
    }
    int status = 0;
    pid_t done = wait(&status);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    results[it->second] = WIFEXITED(status) ? WEXITSTATUS(status) : kFault;
    running.erase(it);
  }
  Outcome outcome{results, std::vector<float>(finishes, finishes + candidates.size()),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
  munmap(shared, bytes);
  return outcome;
}

struct Figures {
  size_t candidates = 0, twoStroke = 0, classic = 0, stars = 0, faults = 0;
};

// Prints the level's line (and its winners) and returns its figures.
Figures Report(const std::string& label, const std::vector<Candidate>& candidates,
               const Outcome& outcome, int jobs, bool winners) {
  const std::vector<int>& results = outcome.results;
  Figures f;
  f.candidates = candidates.size();
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (candidates[i].strokes.size() > 1) ++f.twoStroke;
    if (results[i] == kFault) {
      ++f.faults;
      continue;
    }
    if (results[i] & kClassic) ++f.classic;
    if (results[i] & kCountdownThreeStars) ++f.stars;
  }
  const double total = static_cast<double>(candidates.size());
  std::printf(
      "%s: candidates %zu (%zu one-stroke, %zu two-stroke), classic %zu (%.2f%%), countdown "
      "three stars %zu (%.2f%%), faults %zu, %.1f s on -j %d\n",
      label.c_str(), f.candidates, f.candidates - f.twoStroke, f.twoStroke, f.classic,
      100.0 * f.classic / total, f.stars, 100.0 * f.stars / total, f.faults, outcome.seconds, jobs);
  if (winners)
    for (size_t i = 0; i < candidates.size(); ++i)
      if (outcome.Won(i))
        std::printf("  win%s: %s\n", (results[i] & kCountdownThreeStars) ? " ***" : "",
                    Describe(candidates[i]).c_str());
  return f;
}

// Seconds to the hundredth, as the records keep them.
double Round(float seconds) {
  return std::round(seconds * 100.0) / 100.0;
}

std::vector<float> Range(float from, float to, float step) {
  std::vector<float> v;
  for (float a = from; a <= to + 1e-4f; a += step) v.push_back(std::round(a * 100) / 100);
  return v;
}

std::vector<Candidate> MakeCandidates(const Grid& g, int pairs, size_t limit) {
  std::vector<Stroke> strokes;
  for (float x : g.xs)
    for (float y : g.ys)
      for (float a : g.angles)
        for (float l : g.lengths)
          for (float b : g.bends)
            for (int m : g.moments) {
              strokes.push_back({x, y, a, l, b, m});
              // A straight line bends neither way.
              if (b != 0) strokes.push_back({x, y, a, l, -b, m});
            }
  std::vector<Candidate> all;
  for (const Stroke& s : strokes) all.push_back({{s}});
  std::mt19937 random(24);
  for (int i = 0; i < pairs && strokes.size() > 1; ++i) {
    size_t a = random() % strokes.size(), b = random() % strokes.size();
    if (a != b) all.push_back({{strokes[a], strokes[b]}});
  }
  if (limit == 0 || all.size() <= limit) return all;
  std::vector<Candidate> kept;
  for (size_t i = 0; i < limit; ++i) kept.push_back(all[i * all.size() / limit]);
  return kept;
}

std::vector<std::string> FindLevels(const fs::path& assets) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(assets / "scenes", ec)) {
    std::string stem = e.path().stem().string();
    if (e.path().extension() == ".json" && LevelNumber(stem) > 0)
      found.push_back({LevelNumber(stem), stem});
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(f.second);
  return names;
}

bool ParseList(const std::string& text, std::vector<float>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    float v = std::strtof(item.c_str(), &end);
    if (item.empty() || *end != '\0' || !std::isfinite(v)) return false;
    out.push_back(v);
  }
  return !out.empty();
}

int Usage() {
  std::fprintf(stderr,
               "usage: stroke_search [--assets DIR] [--level NAME]... [-j N] [--candidates N]\n"
               "         [--pairs N] [--step S] [--x LIST] [--y LIST] [--angles LIST]\n"
               "         [--lengths LIST] [--bends LIST] [--moments LIST] [--settle FRAMES]\n"
               "         [--winners] [--bypasses [--featured FILE]]\n"
               "         [--overlap [--overlap-winners N]] [--record DIR [--sample N]]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path assets = SCRIBBALL_SOURCE_ASSETS;
  std::vector<std::string> levels;
  int jobs = 1, pairs = 200, settle = 600;
  size_t limit = 0;
  float step = 1.0f;
  int sampleSize = 1, overlapWinners = 0;
  bool winners = false, bypasses = false, overlap = false;
  fs::path record;         // the folder the per-level records go to; empty: none
  std::string searchArgs;  // the options the records say they were made with
  fs::path featuredFile =
      fs::path(SCRIBBALL_SOURCE_ASSETS).parent_path() / "tests/e2e/data/featured_elements.json";
  Grid grid;
  std::vector<float> xs, ys;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Which level, where the figures go and how fast are not the search's options.
    if (arg == "--level" || arg == "--record" || arg == "-j")
      ++i;
    else
      searchArgs += (searchArgs.empty() ? "" : " ") + arg;
  }
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    std::string value = hasValue ? argv[i + 1] : "";
    auto number = [&](int lo, int hi, int& out) {
      char* end = nullptr;
      long v = std::strtol(value.c_str(), &end, 10);
      if (value.empty() || *end != '\0' || v < lo || v > hi) return false;
      out = static_cast<int>(v);
      ++i;
      return true;
    };
    auto list = [&](std::vector<float>& out) {
      ++i;
      return ParseList(value, out);
    };
    int n = 0;
    bool ok = true;
    if (arg == "--winners")
      winners = true;
    else if (arg == "--bypasses")
      bypasses = true;
    else if (arg == "--overlap")
      overlap = true;
    else if (!hasValue)
      ok = false;
    else if (arg == "--assets")
      assets = argv[++i];
    else if (arg == "--featured")
      featuredFile = argv[++i];
    else if (arg == "--level")
      levels.push_back(argv[++i]);
    else if (arg == "--record")
      record = argv[++i];
    else if (arg == "--sample")
      ok = number(0, 100, sampleSize);
    else if (arg == "--overlap-winners")
      ok = number(1, 100000000, overlapWinners);
    else if (arg == "-j")
      ok = number(1, 256, jobs);
    else if (arg == "--candidates")
      ok = number(1, 100000000, n), limit = static_cast<size_t>(n);
    else if (arg == "--pairs")
      ok = number(0, 10000000, pairs);
    else if (arg == "--settle")
      ok = number(1, static_cast<int>(app::ReplayFile::kMaxFrame), settle);
    else if (arg == "--step") {
      step = std::strtof(argv[++i], nullptr);
      ok = step >= 0.05f && step <= 10;
    } else if (arg == "--x")
      ok = list(xs);
    else if (arg == "--y")
      ok = list(ys);
    else if (arg == "--angles")
      ok = list(grid.angles);
    else if (arg == "--lengths")
      ok = list(grid.lengths);
    else if (arg == "--bends")
      ok = list(grid.bends);
    else if (arg == "--moments") {
      std::vector<float> m;
      ok = list(m);
      grid.moments.clear();
      for (float f : m) {
        ok = ok && f >= 0 && f <= 36000 && f == std::floor(f);
        grid.moments.push_back(static_cast<int>(f));
      }
    } else
      ok = false;
    if (!ok) return Usage();
  }
  // The screen shows about 5.4 by 9.6 world units around the origin.
  grid.xs = xs.empty() ? Range(-2.4f, 2.4f, step) : xs;
  grid.ys = ys.empty() ? Range(-4.4f, 4.4f, step) : ys;
  if (levels.empty()) levels = FindLevels(assets);
  if (levels.empty()) {
    std::fprintf(stderr, "stroke_search: no level scenes in %s\n", (assets / "scenes").c_str());
    return 2;
  }
  for (auto& level : levels)
    if (!fs::is_regular_file(assets / "scenes" / (level + ".json"))) {
      std::fprintf(stderr, "stroke_search: no scene \"%s\"\n", level.c_str());
      return 2;
    }

  nlohmann::json featured = nlohmann::json::object();
  if (bypasses) {
    std::ifstream in(featuredFile);
    featured = nlohmann::json::parse(in, nullptr, false);
    if (!featured.is_object()) {
      std::fprintf(stderr, "stroke_search: cannot read the featured elements in %s\n",
                   featuredFile.c_str());
      return 2;
    }
  }

  std::error_code ec;
  if (!record.empty() && !fs::is_directory(record, ec) && !fs::create_directories(record, ec)) {
    std::fprintf(stderr, "stroke_search: cannot make the folder %s\n", record.c_str());
    return 2;
  }

  const std::vector<Candidate> candidates = MakeCandidates(grid, pairs, limit);
  const std::vector<std::string> everyLevel = FindLevels(assets);
  int faults = 0;
  for (const std::string& level : levels) {
    nlohmann::json rec{{"level", level}, {"search", searchArgs}, {"jobs", jobs}};
    Outcome outcome = Search(candidates, assets, level, settle, jobs);
    double runSeconds = outcome.seconds;
    Figures f = Report(level, candidates, outcome, jobs, winners);
    faults += static_cast<int>(f.faults);
    rec["candidates"] = f.candidates;
    rec["twoStroke"] = f.twoStroke;
    rec["classic"] = f.classic;
    rec["countdownThreeStars"] = f.stars;
    std::vector<size_t> won;  // the classic winners' indices
    std::vector<float> times;
    for (size_t i = 0; i < candidates.size(); ++i)
      if (outcome.Won(i)) {
        won.push_back(i);
        if (outcome.finishes[i] >= 0) times.push_back(outcome.finishes[i]);
      }
    if (!times.empty()) {
      std::sort(times.begin(), times.end());
      rec["finishSeconds"] = {{"fastest", Round(times.front())},
                              {"median", Round(times[times.size() / 2])},
                              {"slowest", Round(times.back())}};
    }
    // What each winner finishes besides its level: "without" for the copy without the
    // featured elements, else the other levels' names.
    std::map<size_t, std::vector<std::string>> also;

    auto entry = featured.find(level);
    std::vector<std::string> without;
    if (bypasses && entry != featured.end() && entry->is_object())
      for (auto& name : entry->value("without", nlohmann::json::array()))
        if (name.is_string()) without.push_back(name);
    if (!without.empty()) {
      std::string missing;
      Scratch copy;
      CopyWithout(assets, level, without, copy, missing);
      if (!missing.empty()) {
        std::fprintf(stderr, "stroke_search: %s has no %s\n", level.c_str(), missing.c_str());
        ++faults;
      } else {
        std::string label = level + " without";
        for (size_t i = 0; i < without.size(); ++i) label += (i ? ", " : " ") + without[i];
        Outcome bare = Search(candidates, copy.path, level, settle, jobs);
        runSeconds += bare.seconds;
        Figures b = Report(label, candidates, bare, jobs, winners);
        faults += static_cast<int>(b.faults);
        rec["bypass"] = {{"without", without}, {"classic", b.classic}};
        for (size_t i : won)
          if (bare.Won(i)) also[i].push_back("without");
      }
    }

    // The winners (or an evenly spread share of them) played on every other level: the
    // share that finishes it.
    std::vector<size_t> tried = won;
    if (overlapWinners > 0 && won.size() > static_cast<size_t>(overlapWinners)) {
      tried.clear();
      for (size_t k = 0; k < static_cast<size_t>(overlapWinners); ++k)
        tried.push_back(won[k * won.size() / overlapWinners]);
    }
    if (overlap && !tried.empty()) {
      std::vector<Candidate> played;
      for (size_t i : tried) played.push_back(candidates[i]);
      auto start = std::chrono::steady_clock::now();
      size_t largest = 0;
      std::string at;
      nlohmann::json finished = nlohmann::json::object();
      for (const std::string& other : everyLevel) {
        if (other == level) continue;
        Outcome there = Search(played, assets, other, settle, jobs);
        size_t count = 0;
        for (size_t k = 0; k < played.size(); ++k) {
          if (there.results[k] == kFault) ++faults;
          if (there.Won(k)) ++count, also[tried[k]].push_back(other);
        }
        if (count == 0) continue;
        finished[other] = count;
        std::printf("%s winners on %s: %zu of %zu (%.2f%%)\n", level.c_str(), other.c_str(), count,
                    played.size(), 100.0 * count / played.size());
        if (count > largest) largest = count, at = other;
      }
      double seconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      runSeconds += seconds;
      std::printf("%s overlap: largest %s (%zu of %zu winners, %.2f%%), %.1f s on -j %d\n",
                  level.c_str(), largest ? at.c_str() : "none", largest, played.size(),
                  100.0 * largest / played.size(), seconds, jobs);
      rec["overlap"] = {{"of", played.size()}, {"levels", finished}};
      if (largest) rec["overlap"]["largest"] = {{"level", at}, {"finished", largest}};
    }

    if (record.empty()) continue;
    // A few winners kept for the level tests: first those that finish something else too,
    // then an even spread of the rest, among the winners the other levels were tried with.
    const std::vector<size_t>& pool = overlap ? tried : won;
    std::vector<size_t> sample;
    for (size_t i : pool)
      if (also.count(i) && sample.size() < static_cast<size_t>(sampleSize) / 2) sample.push_back(i);
    const size_t spread = std::min(pool.size(), static_cast<size_t>(sampleSize));
    for (size_t k = 0; k < spread && sample.size() < spread; ++k) {
      size_t i = pool[k * pool.size() / spread];
      if (std::find(sample.begin(), sample.end(), i) == sample.end()) sample.push_back(i);
    }
    std::sort(sample.begin(), sample.end());
    rec["sample"] = nlohmann::json::array();
    for (size_t i : sample)
      rec["sample"].push_back(
          {{"strokes", tools::ToJson(candidates[i])},
           {"finishSeconds", Round(outcome.finishes[i])},
           {"threeStars", (outcome.results[i] & kCountdownThreeStars) != 0},
           {"alsoFinishes", also.count(i) ? also[i] : std::vector<std::string>{}}});
    rec["runSeconds"] = std::round(runSeconds);
    std::ofstream out(record / (level + ".json"));
    out << rec.dump(2) << "\n";
    if (!out) {
      std::fprintf(stderr, "stroke_search: cannot write %s\n",
                   (record / (level + ".json")).c_str());
      ++faults;
    }
  }
  return faults ? 1 : 0;
}
