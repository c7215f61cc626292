#pragma once
// One run of scribball: sets up the runtime, its backend and services from the command
// line, loads the first scene, runs frames (playing back or recording a replay), then
// writes the screenshot, the dump and the recording. Returns the exit status: 0
// success, 1 a replay that missed its outcome, 2 a usage or asset error, 3 progress that
// could not be saved.
#include <chrono>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/cli.hpp"
#include "app/input_bridge.hpp"
#include "app/replay.hpp"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

namespace app {

class ProofRecorder;
class ProofReplay;

// The scene opened when none is named: this one if it exists, else the first scene file
// in name order.
constexpr const char* kPreferredFirstScene = "SplashScene";
// How long a headless run lasts when neither --frames nor --replay bounds it.
constexpr uint64_t kDefaultHeadlessFrames = 600;

// A headless replay ends at the latest this many frames (60 s) after its events and
// settle frames would have: room for level starts that come late (a count-in), and a
// bound for a level start that never comes.
constexpr uint64_t kReplaySlackFrames = 3600;

// The wall time a proof replayed in the game may take of one frame's turn: most of a
// 60 Hz frame, so the page stays responsive.
constexpr std::chrono::microseconds kProofSlice{12000};

// EXIT_PROGRESS_LOST: the run went as asked but what it stored in the settings store
// could not be saved (the store held by another program past the wait at quit, a disk
// that stays full, a data folder that cannot be written); 1 and 2 come first.
enum ExitStatus { EXIT_OK = 0, EXIT_REPLAY_FAILED = 1, EXIT_USAGE = 2, EXIT_PROGRESS_LOST = 3 };

int Main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int Run(const Options& options, std::ostream& out, std::ostream& err);

// Runs up to limit frames: replay events into the input before each frame, the
// recorder after it. Stops early when the backend closes, the game quits, or the replay
// reached an outcome or its end. Returns the number of frames run. With frameTimes, adds
// each frame's times. While a proof replays in the game, its frames take the turns.
struct FrameTime {
  // Milliseconds of wall clock from the end of the previous frame's presenting (or from
  // the call) to the end of this one's, and the part of it not spent waiting for the
  // frame's turn (the window holds frames to 60 a second).
  double wall = 0, work = 0;
};
uint64_t RunFrames(engine::Runtime& runtime, engine::Backend& backend, InputBridge& input,
                   ReplayPlayer* player, ReplayRecorder* recorder, uint64_t limit,
                   std::vector<FrameTime>* frameTimes = nullptr, ProofRecorder* proof = nullptr,
                   ProofReplay* proofReplay = nullptr);

// The time step a frame that just ran is recorded with: its length as the runtime took
// it, or, where the runtime ran less game time than that (a bound on catch-up steps),
// the length that reproduces its game time. timeScale is the one the frame began with.
float StepRan(const engine::Runtime& runtime, float timeScale);

// The first scene of the assets folder; empty when it has none.
std::string FirstScene(const std::filesystem::path& assetsDir);

}  // namespace app
