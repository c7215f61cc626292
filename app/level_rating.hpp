#pragma once
// How hard a player's level is, measured as the stroke search measures the shipped
// levels: `--rate NAME` plays a fixed sample of its candidate strokes on the stored level,
// each in a child process of the game's own executable, and keeps the share that finish it
// beside the level (keyed by the hash of the level it measured). The rater the game asks
// for a proven level runs that as one child process in the background.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/stroke_replay.hpp"

namespace engine {
class Runtime;
}

namespace app {

struct Options;

// Every 17th candidate of the stroke search's one-stroke grid (start points 1 apart over
// the screen, eight angles, lengths 1.5 and 3, straight or bent either way): 120 strokes.
std::vector<Candidate> RatingSample();

// --rate NAME: 0 rated (one line), 2 no such level or none of the sample could be played.
int RateLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out, std::ostream& err);

// Installs the game's rater: `program --rate NAME` in the background, on this data and
// assets folder. Not on the page, where there is no child process.
void InstallLevelRater(const std::filesystem::path& assetsDir, const std::filesystem::path& dataDir,
                       const std::filesystem::path& program = "/proc/self/exe");

}  // namespace app
