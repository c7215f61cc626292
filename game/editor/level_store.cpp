/*
 * Keeps each level as a JSON file in one folder, with its proof (a replay) and its rating in
 * subfolders under the same file name. Both side files carry a hash of the scene they belong to,
 * and reading them compares it with the stored scene, so an edit makes them count as absent
 * without anything being deleted. Names are checked before they become paths. Failures of writing
 * operations come back as false with a text in `error`, while Load throws. Progress lives apart in
 * the settings, so renaming and deleting have to carry or reset it as well.
 */
#include "game/editor/level_store.hpp"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>

#include "engine/core/json_text.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/storage/file_replace.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/editor/level_rules.hpp"
#include "game/state/game_manager.hpp"

namespace game {

namespace fs = std::filesystem;
using engine::Json;
using engine::SceneLoader;

namespace {

constexpr const char* kProofs = "proofs";
constexpr const char* kRatings = "ratings";

PlayMode Mode() {
  // With no game manager alive, as when levels are listed outside play, progress is read as for
  // classic mode.
  return GameManager::instance.alive() ? GameManager::instance->playMode : PlayMode::CLASSIC;
}

bool HasSettings() {
  // Progress can be read and written only while a runtime exists; without one the file operations
  // still work and the progress steps are skipped.
  return engine::Runtime::Current() != nullptr;
}

bool WriteJson(const fs::path& file, const Json& j, std::string& error) {
  std::error_code ec;
  // The proofs and ratings folders come into being with their first file. The error code is not
  // looked at here, because the write that follows fails and reports if the folder is not there.
  fs::create_directories(file.parent_path(), ec);
  if (!engine::ReplaceFile(file, j.dump(1) + "\n", error)) return false;
  engine::RemoveStaleTemporaries(file);  // of saves killed part-way
  return true;
}

// The progress keys of a level, in every mode, with the value each has when none is kept.
std::vector<std::pair<std::string, int>> ProgressKeys(const std::string& name) {
  // Rename pairs the keys of two names by position, so the order must be the same for every name.
  return {{GameManager::CompletedKey(PlayMode::CLASSIC, name), 0},
          {GameManager::CompletedKey(PlayMode::COUNTDOWN, name), 0},
          {GameManager::StarKey(name), -1}};
}

// At most `most` bytes, whole characters only: never cut inside a UTF-8 sequence.
std::string CutWhole(std::string text, size_t most) {
  // The early return also keeps text[most] within the text below. Cutting the three bytes of "aé"
  // to 2 finds the second byte of é at index 2, steps back to 1 and leaves "a".
  if (text.size() <= most) return text;
  while (most > 0 && (static_cast<unsigned char>(text[most]) & 0xC0) == 0x80) --most;
  text.resize(most);
  return text;
}

// The level, or nothing with the reason in `error`.
std::optional<Json> LoadOrSay(const LevelStore& store, const std::string& name,
                              std::string& error) {
  try {
    return store.Load(name);
  } catch (const engine::LoadError& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace

LevelStore::LevelStore(fs::path dataDir) : folder_(std::move(dataDir) / "levels") {}

LevelStore LevelStore::Current() {
  // Needs a running runtime: the pointer is used without a test, unlike in the progress steps,
  // which ask HasSettings first.
  return LevelStore(engine::Runtime::Current()->dataDir());
}

fs::path LevelStore::SceneFile(const std::string& name) const {
  return folder_ / (name + ".json");
}

fs::path LevelStore::ProofFile(const std::string& name) const {
  return folder_ / kProofs / (name + ".json");
}

fs::path LevelStore::RatingFile(const std::string& name) const {
  return folder_ / kRatings / (name + ".json");
}

std::string LevelStore::SceneName(const std::string& name) {
  return std::string(SceneLoader::kDataScenePrefix) + name;
}

std::optional<std::string> LevelStore::LevelOfScene(const std::string& scene) {
  return SceneLoader::DataSceneStem(scene);
}

std::string LevelStore::SafeName(const std::string& wanted) {
  std::string name;
  for (char c : wanted) {
    // Taken as unsigned so that the bytes of UTF-8 characters, 0x80 and up, do not turn negative
    // and count as control characters.
    auto u = static_cast<unsigned char>(c);
    bool unsafe = c == '/' || c == '\\' || u < 0x20 || u == 0x7f || c == ':' || c == '*' ||
                  c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    name += unsafe ? '-' : c;
  }
  while (name.find("..") != std::string::npos) name.replace(name.find(".."), 2, ".");
  // Leading dots and spaces go before the cut, trailing ones after it, as the cut itself may leave
  // a new one at the end. " ..a/b. " becomes " .a-b. ", then "a-b. " and finally "a-b".
  auto first = name.find_first_not_of(" .");
  name = first == std::string::npos ? std::string() : name.substr(first);
  name = CutWhole(name, SceneLoader::kMaxDataSceneStem);
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  return SceneLoader::IsDataSceneStem(name) ? name : "Level";
}

std::string LevelStore::SceneHash(const Json& scene) {
  // FNV-1a, 64 bits: it tells an edited level from the one that was won, nothing more.
  uint64_t h = 1469598103934665603ull;
  // The compact dump is hashed, not the file's bytes, so the indentation WriteJson uses makes no
  // difference.
  for (unsigned char c : scene.dump()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return fmt::format("{:016x}", h);
}

bool LevelStore::CheckName(const std::string& name, std::string& error) const {
  // A name is accepted only if cleaning would leave it unchanged. An empty one fails too, since
  // SafeName turns it into "Level".
  if (SafeName(name) == name) return true;
  error = "not a level name: " + engine::Quoted(name);
  return false;
}

bool LevelStore::Exists(const std::string& name) const {
  std::error_code ec;
  return SceneLoader::IsDataSceneStem(name) && fs::is_regular_file(SceneFile(name), ec);
}

std::vector<LevelEntry> LevelStore::List() const {
  std::vector<LevelEntry> levels;
  std::error_code ec;
  // With the error code given, a folder that does not exist yet yields an empty list instead of
  // throwing. The proofs and ratings folders are passed over because they are not regular files.
  for (auto& entry : fs::directory_iterator(folder_, ec)) {
    const fs::path& file = entry.path();
    std::string name = file.stem().string();
    if (file.extension() != ".json" || !entry.is_regular_file(ec) ||
        !SceneLoader::IsDataSceneStem(name))
      continue;
    LevelEntry level;
    level.name = name;
    level.scene = SceneName(name);
    level.modified = entry.last_write_time(ec);
    std::optional<std::string> hash;
    // Loads and hashes the level only when a proof or rating file asks for it, and keeps the
    // result for the second of them. If the level cannot be read, the error is caught in ProofWith
    // and RatingWith, so the entry is still listed, unproven and unrated.
    auto hashOf = [&] {
      if (!hash) hash = SceneHash(Load(name));
      return *hash;
    };
    level.proven = ProofWith(name, hashOf).has_value();
    level.rating = RatingWith(name, hashOf);
    if (HasSettings()) {
      level.completed = engine::Settings::GetInt(GameManager::CompletedKey(Mode(), name), 0) == 1;
      level.bestStars = engine::Settings::GetInt(GameManager::StarKey(name), -1);
    }
    levels.push_back(std::move(level));
  }
  std::sort(levels.begin(), levels.end(),
            [](const LevelEntry& a, const LevelEntry& b) { return a.name < b.name; });
  return levels;
}

Json LevelStore::Load(const std::string& name) const {
  // Errors name the level by its scene name rather than by its full path on disk.
  std::string shown = SceneName(name) + ".json";
  if (!SceneLoader::IsDataSceneStem(name)) throw engine::LoadError(shown, "", "not a level name");
  return engine::Resources::ReadJsonIn(folder_, SceneFile(name), shown);
}

bool LevelStore::Save(const std::string& name, const Json& scene, std::string& error) {
  if (!CheckName(name, error)) return false;
  // The scene is checked before anything is written, so a refused level leaves the stored one as
  // it was. An older proof or rating stays on disk and no longer matches once the scene differs.
  if (auto fault = CheckLevelScene(scene)) {
    error = SceneName(name) + ": " + fault->path + ": " + fault->message;
    return false;
  }
  return WriteJson(SceneFile(name), scene, error);
}

bool LevelStore::SaveProof(const std::string& name, const Json& replay, std::string& error) {
  if (!CheckName(name, error)) return false;
  // A replay that is not an object gives end() here, so it is refused by the same test as one
  // without a scene.
  auto scene = replay.is_object() ? replay.find("scene") : replay.end();
  if (scene == replay.end() || *scene != SceneName(name)) {
    error = "the proof is not a replay of " + engine::Quoted(SceneName(name));
    return false;
  }
  // The hash is taken from the level on disk, so the level that was won must be saved before its
  // proof.
  std::optional<Json> level = LoadOrSay(*this, name, error);
  return level && WriteJson(ProofFile(name),
                            Json{{"sceneHash", SceneHash(*level)}, {"replay", replay}}, error);
}

std::optional<Json> LevelStore::Proof(const std::string& name) const {
  return ProofWith(name, [&] { return SceneHash(Load(name)); });
}

std::optional<Json> LevelStore::ProofWith(const std::string& name,
                                          const std::function<std::string()>& hashOf) const {
  if (!SceneLoader::IsDataSceneStem(name)) return std::nullopt;
  try {
    Json proof = engine::Resources::ReadJsonIn(folder_, ProofFile(name), name);
    auto hash = proof.find("sceneHash");
    auto replay = proof.find("replay");
    // The order matters: the hash is asked for only once both fields are there, and value() is
    // called only on an object, as it would throw an error the catch below does not take.
    if (hash == proof.end() || replay == proof.end() || *hash != hashOf() || !replay->is_object() ||
        replay->value("scene", Json()) != SceneName(name))
      return std::nullopt;
    return *replay;
  } catch (const engine::LoadError&) {
    return std::nullopt;
  }
}

bool LevelStore::SaveRating(const std::string& name, const std::string& sceneHash,
                            const LevelRating& rating, std::string& error) {
  if (!CheckName(name, error)) return false;
  // The hash comes from the caller rather than from the file: a rating runs in the background, and
  // a level saved meanwhile must not get the result of the one measured.
  return WriteJson(
      RatingFile(name),
      Json{{"sceneHash", sceneHash}, {"candidates", rating.candidates}, {"wins", rating.wins}},
      error);
}

std::optional<LevelRating> LevelStore::Rating(const std::string& name) const {
  return RatingWith(name, [&] { return SceneHash(Load(name)); });
}

std::optional<LevelRating> LevelStore::RatingWith(
    const std::string& name, const std::function<std::string()>& hashOf) const {
  if (!SceneLoader::IsDataSceneStem(name)) return std::nullopt;
  try {
    Json j = engine::Resources::ReadJsonIn(folder_, RatingFile(name), name);
    LevelRating r;
    r.candidates = j.value("candidates", 0);
    // The defaults are chosen to fail the test below, so a file lacking either count gives no
    // rating instead of one with zero wins.
    r.wins = j.value("wins", -1);
    if (j.value("sceneHash", "") != hashOf() || r.candidates <= 0 || r.wins < 0 ||
        r.wins > r.candidates)
      return std::nullopt;
    return r;
  } catch (const std::exception&) {  // damaged, or of the wrong kinds
    return std::nullopt;
  }
}

bool LevelStore::Rename(const std::string& from, const std::string& to, std::string& error) {
  if (from == to) {
    if (!Exists(from)) error = "no level " + engine::Quoted(from);
    return Exists(from);
  }
  if (!Duplicate(from, to, error)) return false;
  if (HasSettings()) {
    // Progress is copied before Delete, which resets the old name's keys. Keys that were never set
    // are skipped.
    auto old = ProgressKeys(from), moved = ProgressKeys(to);
    for (size_t i = 0; i < old.size(); ++i)
      if (engine::Settings::HasKey(old[i].first))
        engine::Settings::SetInt(moved[i].first, engine::Settings::GetInt(old[i].first));
  }
  return Delete(from, error);
}

bool LevelStore::Duplicate(const std::string& from, const std::string& to, std::string& error) {
  if (!CheckName(to, error)) return false;
  if (Exists(to)) {
    error = "a level " + engine::Quoted(to) + " exists already";
    return false;
  }
  std::optional<Json> scene = LoadOrSay(*this, from, error);
  if (!scene) return false;
  // Proof and Rating return only what matches the current scene, so outdated ones are not carried
  // to the copy.
  std::optional<Json> proof = Proof(from);
  std::optional<LevelRating> rating = Rating(from);
  if (!Save(to, *scene, error)) return false;
  // The same level: its rating holds for the copy (nothing is lost if it cannot be kept).
  std::string unsaid;
  if (rating) SaveRating(to, SceneHash(*scene), *rating, unsaid);
  if (!proof) return true;
  (*proof)["scene"] = SceneName(to);
  // The replay names its scene, and SaveProof refuses another level's, hence the new name set just
  // above. The hash needs no such care, being taken from the copy just saved.
  return SaveProof(to, *proof, error);
}

bool LevelStore::Delete(const std::string& name, std::string& error) {
  if (!Exists(name)) {
    error = "no level " + engine::Quoted(name);
    return false;
  }
  std::error_code ec;
  // The proof first: a level left without it is only unproven.
  fs::remove(ProofFile(name), ec);
  fs::remove(RatingFile(name), ec);
  // Only this removal decides the result; a missing proof or rating is no error. Progress is reset
  // after it, so a level that could not be removed keeps its progress.
  if (!fs::remove(SceneFile(name), ec)) {
    error = SceneName(name) + ".json: " + ec.message();
    return false;
  }
  if (HasSettings())
    for (auto& [key, none] : ProgressKeys(name))
      if (engine::Settings::HasKey(key)) engine::Settings::SetInt(key, none);
  return true;
}

std::string LevelStore::FreeName(const std::string& wanted) const {
  std::string base = SafeName(wanted);
  if (!Exists(base)) return base;
  for (int n = 2;; ++n) {
    std::string suffix = " " + std::to_string(n);
    // The base is shortened to make room for the number, so a name of full length still gets a
    // distinct one. With "Level" and "Level 2" taken, the result is "Level 3".
    std::string name =
        SafeName(CutWhole(base, SceneLoader::kMaxDataSceneStem - suffix.size()) + suffix);
    if (!Exists(name)) return name;
  }
}

}  // namespace game
