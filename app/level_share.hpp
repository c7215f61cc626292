#pragma once
// The command line's side of shared level files: --export NAME FILE and --import FILE,
// and the proof checker every import uses. A proof is replayed by the game itself in a
// child process, headless, in a scratch data folder holding only the level: the running
// game's state (its scene, its play state, its progress) is never touched by it.
#include <filesystem>
#include <iosfwd>

namespace engine {
class Runtime;
}

namespace app {

struct Options;

// Installs the proof checker for this run: replays through the game's executable (this
// program's own unless another is named) with the given assets folder.
void InstallProofChecker(const std::filesystem::path& assetsDir,
                         const std::filesystem::path& program = "/proc/self/exe");

// Exit statuses as run_loop.hpp's: 0 written, 2 refused.
int ExportLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out,
                    std::ostream& err);
// 0 imported and proven, 1 imported unproven, 2 refused; one line either way.
int ImportLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out,
                    std::ostream& err);

}  // namespace app
