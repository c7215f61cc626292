#pragma once
// The levels the player made, in the data folder's levels/: each one scene file
// "<name>.json" of the same form as the shipped level scenes, and, once the level was
// won, its winning session as a replay in "proofs/<name>.json" together with a hash of
// the scene as it was when won. A level is proven while that hash is the scene's: any
// change to it makes it unproven until it is won again. Every file is written whole
// through a temporary file and a rename.
//
// A level plays as the scene "levels/<name>"; its progress (completed per mode, best
// stars) is in the settings store under GameManager's keys for that name.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"
#include "game/editor/level_rating.hpp"

namespace game {

struct LevelEntry {
  std::string name;   // the file stem, as shown
  std::string scene;  // "levels/<name>"
  bool proven = false;
  std::optional<LevelRating> rating;         // measured on the level as it stands
  std::filesystem::file_time_type modified;  // of the scene file
  bool completed = false;                    // in the current play mode
  int bestStars = -1;                        // as the shipped tiles read it: -1 not rated
};

class LevelStore {
 public:
  explicit LevelStore(std::filesystem::path dataDir);
  // The store of the current runtime's data folder.
  static LevelStore Current();

  const std::filesystem::path& folder() const { return folder_; }
  std::vector<LevelEntry> List() const;  // by name
  bool Exists(const std::string& name) const;
  // The scene as saved; throws engine::LoadError when it is missing or damaged.
  engine::Json Load(const std::string& name) const;
  // Refuses a name that is not SafeName's and a scene that breaks CheckLevelScene.
  bool Save(const std::string& name, const engine::Json& scene, std::string& error);
  // The replay (its "scene" must be "levels/<name>") proves the level as it stands now.
  bool SaveProof(const std::string& name, const engine::Json& replay, std::string& error);
  // The winning replay while the level is proven.
  std::optional<engine::Json> Proof(const std::string& name) const;
  bool IsProven(const std::string& name) const { return Proof(name).has_value(); }
  // The rating measured on the level whose hash is `sceneHash` (the level as it was when
  // the rating began); kept beside the level in `levels/ratings/`.
  bool SaveRating(const std::string& name, const std::string& sceneHash, const LevelRating& rating,
                  std::string& error);
  // The rating while it was measured on the level as it stands.
  std::optional<LevelRating> Rating(const std::string& name) const;
  // Scene, proof and progress move, or are copied (the copy keeps the proof but not the
  // progress), or go; none of them overwrites a level that exists.
  bool Rename(const std::string& from, const std::string& to, std::string& error);
  bool Duplicate(const std::string& from, const std::string& to, std::string& error);
  bool Delete(const std::string& name, std::string& error);

  // SafeName(wanted) when no level has it, else the first free "<name> 2", "<name> 3"...
  std::string FreeName(const std::string& wanted) const;
  // A name made safe for a file: characters a file name cannot hold become '-',
  // surrounding spaces and leading dots go, at most 80 bytes (whole characters); never
  // empty ("Level").
  static std::string SafeName(const std::string& wanted);
  static std::string SceneName(const std::string& name);
  // The level a scene name plays; nullopt for any other scene.
  static std::optional<std::string> LevelOfScene(const std::string& scene);
  // The hash the proof keeps: of the scene's compact JSON text, so that formatting the
  // file again changes nothing.
  static std::string SceneHash(const engine::Json& scene);

 private:
  // The same, with the level's hash made on demand (List makes it once for both).
  std::optional<engine::Json> ProofWith(const std::string& name,
                                        const std::function<std::string()>& hash) const;
  std::optional<LevelRating> RatingWith(const std::string& name,
                                        const std::function<std::string()>& hash) const;
  std::filesystem::path SceneFile(const std::string& name) const;
  std::filesystem::path ProofFile(const std::string& name) const;
  std::filesystem::path RatingFile(const std::string& name) const;
  bool CheckName(const std::string& name, std::string& error) const;
  std::filesystem::path folder_;
};

}  // namespace game
