#pragma once
// The shared level file: one level the player made, with the replay that proves it can
// be won, as one JSON file (docs/shared_levels.md):
//
//   {"format": "scribball-level", "version": 1, "name": "Ramp", "author": "",
//    "scene": {"objects": [...]},          the level scene, as the store keeps it
//    "proof": {"format": "scribball-replay", "scene": "levels/Ramp", ...}}   optional
//
// A shared file is outside input: it is read with the strict JSON reader and the bounds
// of shipped assets, its scene must keep to the level rules (the game's own prefabs and
// component kinds) and build through the scene loader, so that nothing it names reaches
// outside the game's assets, and its proof must be a replay of this level. Whether the
// proof wins the level is the importer's question: it is replayed before it counts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflection.hpp"
#include "game/editor/level_store.hpp"

namespace engine {
class Resources;
}

namespace game {

struct SharedLevel {
  std::string name;
  std::string author;
  engine::Json scene;
  std::optional<engine::Json> proof;
};

class SharedLevelFile {
 public:
  static constexpr const char* kFormat = "scribball-level";
  static constexpr int kVersion = 1;
  static constexpr size_t kMaxNameBytes = 200;

  // Throws engine::LoadError(shown, "/json/path", message) at the first fault.
  static SharedLevel Parse(std::string_view text, const std::string& shown,
                           engine::Resources& resources);
  static std::string Format(const SharedLevel& level);
};

// The file's text for a stored level (with its proof while it is proven); throws
// engine::LoadError when the level cannot be read.
std::string ExportLevel(const LevelStore& store, const std::string& name,
                        const std::string& author = "");

// Replays a proof headless on a level: true when it finishes it; otherwise why not, in
// `why`. The app installs one; without one a proof cannot be checked.
using ProofChecker = std::function<bool(const std::string& name, const engine::Json& scene,
                                        const engine::Json& proof, std::string& why)>;
void SetProofChecker(ProofChecker checker);

struct ImportResult {
  enum Status { PROVEN = 0, UNPROVEN = 1, REFUSED = 2 };
  Status status = REFUSED;
  std::string name;  // the name it was stored under; empty when refused
  std::string line;  // one line saying what happened
  // A proof no checker could replay here, named for the stored level: the game may
  // replay it itself (ProofRun).
  std::optional<engine::Json> unchecked;
};

// Reads a shared file strictly, stores its level under a free name (an import never
// overwrites a level) and keeps its proof only when the checker finds that it finishes
// the level.
ImportResult ImportLevel(LevelStore& store, engine::Resources& resources, std::string_view text,
                         const std::string& shown);

}  // namespace game
