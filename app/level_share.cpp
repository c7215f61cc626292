/*
 * Moves levels between the data folder and shared files, and checks a level's proof by replaying
 * it in a child process. Export reads the level from the store and writes one file; import checks
 * the file's kind and size, reads it and leaves the contents to game::ImportLevel. The proof check
 * is handed to the game as a callback by InstallProofChecker. Results go to `out`, and refusals to
 * `err` with a usage status.
 */
#include "app/level_share.hpp"

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/child_process.hpp"
#include "app/cli.hpp"
#include "app/proof_replay.hpp"
#include "app/replay_file.hpp"
#include "app/run_loop.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/storage/file_replace.hpp"
#include "game/editor/shared_level.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

#ifndef __EMSCRIPTEN__
// A replay that runs past the time (a machine that stalls) is stopped.
constexpr std::chrono::seconds kMaxProofTime{120};

// The last line the child wrote: its verdict or its reason to stop.
std::string LastLine(const fs::path& file) {
  // The result of the read is not looked at: when no text arrives, the fixed sentence at the end
  // serves as the reason.
  std::string text, error;
  engine::ReadWholeFile(file, text, error);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  size_t start = text.rfind('\n');
  text = start == std::string::npos ? text : text.substr(start + 1);
  // Takes off the program's name, 11 characters with the colon and space, so the reason fits into
  // another message. Output ending in \"scribball: no such scene\" becomes \"no such scene\".
  if (text.starts_with("scribball: ")) text.erase(0, 11);
  return text.empty() ? "the replay stopped without a word" : text;
}

bool CheckProof(const fs::path& program, const fs::path& assetsDir, const std::string& name,
                const engine::Json& scene, const engine::Json& proof, std::string& why) {
  // The proof's form is checked first, before a folder is made or a process started for it.
  if (!ReadProof(proof, why)) return false;
  ScratchFolder scratch("scribball-proof");
  std::string error;
  std::error_code ec;
  // The scratch folder acts as the child's whole data folder. The level lies under `levels` with
  // its own name, where the replay's scene is looked up, and the player's progress stays
  // untouched.
  if (scratch.path().empty() || !fs::create_directories(scratch.path() / "levels", ec) ||
      !engine::ReplaceFile(scratch.path() / "levels" / (name + ".json"), scene.dump(), error) ||
      !engine::ReplaceFile(scratch.path() / "proof.json", proof.dump(), error)) {
    why = "no scratch folder to replay it in" + (error.empty() ? "" : ": " + error);
    return false;
  }
  fs::path output = scratch.path() / "output.txt";
  pid_t child = SpawnChild(
      program,
      {"scribball", "--headless", "--mute", "--no-ads", "--data-dir", scratch.path().string(),
       "--assets", assetsDir.string(), "--replay", (scratch.path() / "proof.json").string()},
      output);
  if (child < 0) {
    why = "the game could not be started to replay it";
    return false;
  }
  // A replay within the frame bound ends by itself; a stuck one is stopped.
  const std::optional<int> status = WaitForChild(child, kMaxProofTime);
  // An empty status means the child was killed at the limit. That is kept apart from a replay that
  // ended badly, since its last line would give no verdict.
  if (!status) {
    why = "its replay did not end in time";
    return false;
  }
  // Only EXIT_OK proves the level. For another status, a signal's -1 included, the child's last
  // line is the reason; the child has ended by now, so its output is complete.
  if (*status == EXIT_OK) return true;
  why = LastLine(output);
  return false;
}
#endif

}  // namespace

void InstallProofChecker(const fs::path& assetsDir, const fs::path& program) {
#ifndef __EMSCRIPTEN__
  // The paths are captured by value, because the checker is called after this function has
  // returned and its reference parameters are gone.
  game::SetProofChecker([assetsDir, program](const std::string& name, const engine::Json& scene,
                                             const engine::Json& proof, std::string& why) {
    return CheckProof(program, assetsDir, name, scene, proof, why);
  });
#else
  (void)assetsDir;
  (void)program;
#endif
}

int ExportLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out,
                    std::ostream& err) {
  game::LevelStore store(runtime.dataDir());
  std::string text, error;
  try {
    // A level that cannot be exported is reported by an exception, caught here before the output
    // file is touched.
    text = game::ExportLevel(store, o.exportLevel);
  } catch (const engine::LoadError& e) {
    err << "scribball: --export: " << engine::ShownText(e.what()) << "\n";
    return EXIT_USAGE;
  }
  if (!engine::WriteOutputFile(o.exportFile, text, error)) {
    err << "scribball: --export: " << engine::ShownText(error) << "\n";
    return EXIT_USAGE;
  }
  // An unproven level is exported all the same and counts as success; the line only says which of
  // the two it was.
  out << "exported " << engine::ShownText(engine::Quoted(o.exportLevel))
      << (store.IsProven(o.exportLevel) ? " with its proof" : " unproven (it has no proof)")
      << " to " << engine::ShownText(o.exportFile.string()) << "\n";
  return EXIT_OK;
}

int ImportLevelFile(const Options& o, engine::Runtime& runtime, std::ostream& out,
                    std::ostream& err) {
  std::string text, error;
  std::string shown = o.importFile.string();
  std::error_code ec;
  // With the error code passed in, a missing file gives a status and no exception. Folders and
  // devices are turned away before their size is asked for.
  auto status = fs::status(o.importFile, ec);
  if (!fs::is_regular_file(status)) {
    err << "scribball: " << engine::ShownText(shown)
        << (fs::exists(status) ? ": not a regular file" : ": no such file") << "\n";
    return EXIT_USAGE;
  }
  // The size is compared before reading, so a huge file is not pulled into memory. In that case
  // `error` is still empty, which is how the message below picks its words.
  if (fs::file_size(o.importFile, ec) > engine::Resources::kMaxJsonBytes ||
      !engine::ReadWholeFile(o.importFile, text, error)) {
    err << "scribball: " << engine::ShownText(shown) << ": "
        << (error.empty() ? "larger than 16 MiB" : engine::ShownText(error)) << "\n";
    return EXIT_USAGE;
  }
  game::LevelStore store(runtime.dataDir());
  game::ImportResult result = game::ImportLevel(store, runtime.resources(), text, shown);
  if (result.status == game::ImportResult::REFUSED) {
    err << "scribball: " << engine::ShownText(result.line) << "\n";
    return EXIT_USAGE;
  }
  out << engine::ShownText(result.line) << "\n";
  // A level added without a valid proof is still added, so its line goes to `out`, but the status
  // tells a script that it is unproven.
  return result.status == game::ImportResult::PROVEN ? EXIT_OK : EXIT_REPLAY_FAILED;
}

}  // namespace app
