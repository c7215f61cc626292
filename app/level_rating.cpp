/*
 * Rates a level by playing a fixed set of strokes on it and counting how many finish it.
 * RateLevelFile does the work in the foreground: it copies the level to a scratch folder, writes
 * each stroke as a replay, plays it in a child process and sorts the exit statuses into wins,
 * losses and faults. ChildRater lets the running game ask for the same without waiting, by
 * starting the whole executable with --rate. There are thus two levels of children: the rating
 * run, and the replays it starts one after another.
 */
#include "app/level_rating.hpp"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/child_process.hpp"
#include "app/cli.hpp"
#include "app/replay_file.hpp"
#include "app/run_loop.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/storage/file_replace.hpp"
#include "game/editor/level_rating.hpp"
#include "game/editor/level_store.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr int kSampleSize = 120;
// The grid has 3 x 2 x 8 x 9 x 5 = 2160 candidates. The last index is 119 x 17 = 2023, which is
// still inside it, so no candidate comes up twice.
constexpr int kSampleStride = 17;  // prime to the grid's sizes: every length and bend is met
#ifndef __EMSCRIPTEN__
// As the stroke search plays them: ten seconds after the release for the level to end.
constexpr int kSettleFrames = 600;
// Real time, not game time: a child still running after this is killed and its stroke left out of
// the tally.
constexpr std::chrono::seconds kMostPerCandidate{60};

// Runs one rating at a time. The child stores its result itself, so this class only needs to know
// whether it is still going.
class ChildRater : public game::LevelRater {
 public:
  ChildRater(fs::path program, fs::path assets, fs::path data)
      : program_(std::move(program)), assets_(std::move(assets)), data_(std::move(data)) {}
  bool Start(const std::string& name) override {
    if (Running()) return false;
    // Replaces the last rating's folder, which is deleted here. The folder has to last as long as
    // the child, whose output goes into it, so it is a member and not a local.
    scratch_ = std::make_unique<ScratchFolder>("scribball-rating");
    child_ = SpawnChild(program_,
                        {"scribball", "--headless", "--mute", "--no-ads", "--data-dir",
                         data_.string(), "--assets", assets_.string(), "--rate", name},
                        scratch_->path() / "output.txt");
    return child_ > 0;
  }
  bool Running() override {
    if (child_ <= 0) return false;
    if (!ChildExit(child_)) return true;
    // ChildExit has just reaped the child, so its id is forgotten; this also lets Start accept the
    // next level.
    child_ = -1;
    return false;
  }

 private:
  fs::path program_, assets_, data_;
  std::unique_ptr<ScratchFolder> scratch_;
  pid_t child_ = -1;
};
#endif

}  // namespace

std::vector<Candidate> RatingSample() {
  // The search's grid in its order: x, y, angle, length, then straight, bent one way and the other.
  const std::vector<float> xs{-2.4f, -1.4f, -0.4f, 0.6f, 1.6f};
  const std::vector<float> ys{-4.4f, -3.4f, -2.4f, -1.4f, -0.4f, 0.6f, 1.6f, 2.6f, 3.6f};
  const std::vector<float> angles{0, 45, 90, 135, 180, 225, 270, 315};
  const std::vector<float> lengths{1.5f, 3.0f};
  const std::vector<float> bends{0, 0.2f, -0.2f};
  std::vector<Candidate> sample;
  for (size_t k = 0; k < static_cast<size_t>(kSampleSize); ++k) {
    // The index is taken apart like a number with mixed digits, the bend changing fastest and x
    // slowest. For k = 1, i is 17: 17 % 3 = 2 gives bend -0.2, then 5 % 2 = 1 gives length 3, then
    // 2 % 8 = 2 gives 90 degrees, and the 0 left over gives the first y and x.
    size_t i = k * kSampleStride;
    const float bend = bends[i % bends.size()];
    i /= bends.size();
    const float length = lengths[i % lengths.size()];
    i /= lengths.size();
    const float angle = angles[i % angles.size()];
    i /= angles.size();
    const float y = ys[i % ys.size()];
    i /= ys.size();
    sample.push_back({{{xs[i % xs.size()], y, angle, length, bend, 10}}});
  }
  return sample;
}

int RateLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out,
                  std::ostream& err) {
#ifndef __EMSCRIPTEN__
  game::LevelStore store(runtime.dataDir());
  const std::string& name = o.rateLevel;
  engine::Json scene;
  try {
    scene = store.Load(name);
  } catch (const engine::LoadError& e) {
    err << "scribball: --rate: " << engine::ShownText(e.what()) << "\n";
    return EXIT_USAGE;
  }
  // A folder holding only the level, so the sample's runs touch nothing of the player's.
  ScratchFolder scratch("scribball-rating");
  std::string error;
  std::error_code ec;
  if (scratch.path().empty() || !fs::create_directories(scratch.path() / "levels", ec) ||
      !engine::ReplaceFile(scratch.path() / "levels" / (name + ".json"), scene.dump(), error)) {
    err << "scribball: --rate: no scratch folder to play in" << (error.empty() ? "" : ": ")
        << engine::ShownText(error) << "\n";
    return EXIT_USAGE;
  }
  game::LevelRating rating;
  // The replay and output files are written anew for each stroke. That works because each child
  // has ended before the next one starts.
  const fs::path replay = scratch.path() / "stroke.json";
  const fs::path program = "/proc/self/exe";
  for (const Candidate& c : RatingSample()) {
    if (!ReplayFile::Save(ReplayOf(c, game::LevelStore::SceneName(name), kSettleFrames), replay,
                          error))
      continue;
    pid_t child = SpawnChild(program,
                             {"scribball", "--headless", "--mute", "--no-ads", "--data-dir",
                              (scratch.path()).string(), "--assets", runtime.assetsDir().string(),
                              "--replay", replay.string(), "--mode", "classic"},
                             scratch.path() / "output.txt");
    if (child < 0) continue;
    // A finish whose progress could not be kept is a finish all the same.
    std::optional<int> status = WaitForChild(child, kMostPerCandidate);
    const bool won = status && (*status == EXIT_OK || *status == EXIT_PROGRESS_LOST);
    // A timeout leaves the status empty and a child ended by a signal gives -1. Both are skipped
    // here, since counting them as losses would make the level look harder than it is.
    if (!won && status != EXIT_REPLAY_FAILED) continue;  // a fault: not counted
    ++rating.candidates;
    if (won) ++rating.wins;
  }
  // Without a single counted stroke there is no share to work out, so nothing is saved.
  if (rating.candidates == 0) {
    err << "scribball: --rate: none of the sample could be played\n";
    return EXIT_USAGE;
  }
  // The hash comes from the scene read at the start, the one the strokes were played on, even if
  // the stored level has been changed since.
  if (!store.SaveRating(name, game::LevelStore::SceneHash(scene), rating, error)) {
    err << "scribball: --rate: " << engine::ShownText(error) << "\n";
    return EXIT_USAGE;
  }
  char rate[32];
  // One decimal: a rate of 0.25 is shown as 25.0%.
  std::snprintf(rate, sizeof rate, "%.1f%%", 100 * rating.rate());
  out << "rated " << engine::ShownText(engine::Quoted(name)) << ": " << rating.wins << " of "
      << rating.candidates << " sample strokes finish it (" << rate
      << "): " << game::DifficultyOf(rating) << "\n";
  return EXIT_OK;
#else
  (void)o;
  (void)runtime;
  (void)out;
  err << "scribball: --rate: not on the page\n";
  return EXIT_USAGE;
#endif
}

void InstallLevelRater(const fs::path& assetsDir, const fs::path& dataDir,
                       const fs::path& program) {
#ifndef __EMSCRIPTEN__
  game::SetLevelRater(std::make_shared<ChildRater>(program, assetsDir, dataDir));
#else
  (void)assetsDir;
  (void)dataDir;
  (void)program;
#endif
}

}  // namespace app
