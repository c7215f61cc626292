/*
 * Turns stored levels into shared JSON text and back. On import, Parse checks size, keys, header,
 * scene and proof in that order and throws at the first fault; ImportLevel then stores the scene
 * under a free name and keeps the proof only after the installed checker has replayed it with
 * success. On export, the scene and its current proof are read from the store and Format writes
 * them out. The checker is one process-wide slot, empty until SetProofChecker fills it.
 */
#include "game/editor/shared_level.hpp"

#include <fmt/format.h>

#include "engine/core/json_text.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_loader.hpp"
#include "game/editor/level_rules.hpp"

namespace game {

using engine::Json;
using engine::LoadError;

namespace {

ProofChecker& Checker() {
  static ProofChecker checker;
  return checker;
}

// Returns a reference into `j`, which must outlive its use. The limit counts bytes, not
// characters, and is inclusive: with 200, a text of 200 bytes passes and one of 201 throws.
const std::string& Text(const Json& j, const std::string& shown, const std::string& at,
                        size_t most) {
  if (!j.is_string()) throw LoadError(shown, at, "expected a text, got " + engine::JsonKindName(j));
  const auto& text = j.get_ref<const std::string&>();
  if (text.size() > most)
    throw LoadError(shown, at, "longer than " + std::to_string(most) + " bytes");
  return text;
}

}  // namespace

SharedLevel SharedLevelFile::Parse(std::string_view text, const std::string& shown,
                                   engine::Resources& resources) {
  // Measured before parsing, so an oversized text is refused without building a tree from it. The
  // shift by 20 turns bytes into whole MiB for the message.
  if (text.size() > engine::Resources::kMaxJsonBytes)
    throw LoadError(
        shown, "",
        "larger than " + std::to_string(engine::Resources::kMaxJsonBytes >> 20) + " MiB");
  Json root;
  try {
    root = engine::ParseJsonText(text);
  } catch (const engine::JsonTextError& e) {
    throw LoadError(shown, e.path, e.message);
  }
  if (!root.is_object())
    throw LoadError(shown, "/", "expected an object, got " + engine::JsonKindName(root));
  for (auto& [key, value] : root.items())
    if (key != "format" && key != "version" && key != "name" && key != "author" && key != "scene" &&
        key != "proof")
      throw LoadError(shown, "/" + engine::JsonPathStep(key), "unknown key " + engine::Quoted(key));
  // These must be known to exist before the lookups below, because operator[] on a non-const
  // object adds a null entry for a missing key. Author and proof are optional and are looked for
  // separately.
  for (const char* key : {"format", "version", "name", "scene"})
    if (!root.contains(key))
      throw LoadError(shown, "/", std::string("a shared level needs \"") + key + "\"");
  if (Text(root["format"], shown, "/format", 100) != kFormat)
    throw LoadError(shown, "/format", std::string("expected \"") + kFormat + "\"");
  const Json& version = root["version"];
  // Only integers count, so "1" as a text or 1.5 is refused. With kVersion at 1, version 0 fails
  // here, 2 fails below as too new, and 1 passes.
  if (!version.is_number_integer() || version.get<int64_t>() < 1)
    throw LoadError(shown, "/version", "expected a version number");
  if (version.get<int64_t>() > kVersion)
    throw LoadError(shown, "/version",
                    "version " + version.dump() + " is newer than this game reads (" +
                        std::to_string(kVersion) + ")");

  SharedLevel level;
  level.name = Text(root["name"], shown, "/name", kMaxNameBytes);
  if (level.name.empty()) throw LoadError(shown, "/name", "a level needs a name");
  if (root.contains("author")) level.author = Text(root["author"], shown, "/author", kMaxNameBytes);

  level.scene = root["scene"];
  // The rule check reports paths relative to the scene, so they are moved under "/scene":
  // "/objects/0" becomes "/scene/objects/0", and the root "/" becomes plain "/scene".
  if (auto fault = CheckLevelScene(level.scene))
    throw LoadError(shown, "/scene" + (fault->path == "/" ? "" : fault->path), fault->message);
  try {
    // The built result is dropped; the call serves to make the loader throw on a scene it cannot
    // build, before anything is stored.
    engine::SceneLoader::BuildSceneJson(resources, shown, level.scene);
  } catch (const LoadError& e) {
    // Faults of the scene itself are shown at their place in the file.
    if (e.file == shown)
      throw LoadError(shown, "/scene" + (e.path == "/" ? "" : e.path), e.message);
    // The fault names another file, so its path is left alone; a "/scene" prefix would point to
    // the wrong place.
    throw;
  }

  // A null proof counts as none.
  if (auto proof = root.find("proof"); proof != root.end() && !proof->is_null()) {
    if (!proof->is_object())
      throw LoadError(shown, "/proof", "expected a replay, got " + engine::JsonKindName(*proof));
    // Compared with the name inside the file, before any renaming on import: a level called "Ramp"
    // needs a proof for "levels/Ramp", even if it is later stored as "Ramp 2".
    std::string scene = LevelStore::SceneName(LevelStore::SafeName(level.name));
    auto named = proof->find("scene");
    if (named == proof->end() || *named != scene)
      throw LoadError(shown, "/proof/scene",
                      "the proof is not of this level (expected " + engine::Quoted(scene) + ")");
    level.proof = *proof;
  }
  return level;
}

// Texts go through Json's dump, which quotes and escapes them, so a quote mark in a name cannot
// break the file. An empty author is still written, while a level without a proof gets no "proof"
// key; Parse accepts both.
std::string SharedLevelFile::Format(const SharedLevel& level) {
  // The head first, in the order the format is described in; the scene and proof as the
  // store writes them.
  std::string text = fmt::format(
      "{{\"format\": {}, \"version\": {}, \"name\": {}, \"author\": {},\n", Json(kFormat).dump(),
      kVersion, Json(level.name).dump(), Json(level.author).dump());
  text += "\"scene\": " + level.scene.dump(1);
  if (level.proof) text += ",\n\"proof\": " + level.proof->dump(1);
  return text + "}\n";
}

std::string ExportLevel(const LevelStore& store, const std::string& name,
                        const std::string& author) {
  // Proof gives nothing once the scene has changed since it was won, so such a level is exported
  // without one.
  SharedLevel level{name, author, store.Load(name), store.Proof(name)};
  return SharedLevelFile::Format(level);
}

void SetProofChecker(ProofChecker checker) {
  Checker() = std::move(checker);
}

ImportResult ImportLevel(LevelStore& store, engine::Resources& resources, std::string_view text,
                         const std::string& shown) {
  // Starts as REFUSED with no name, which is what the early returns below hand back with only the
  // line filled in.
  ImportResult result;
  SharedLevel level;
  try {
    level = SharedLevelFile::Parse(text, shown, resources);
  } catch (const LoadError& e) {
    result.line = e.what();
    return result;
  }
  std::string wanted = LevelStore::SafeName(level.name);
  // Differs from `wanted` when that name is taken: with "Ramp" stored already, the level becomes
  // "Ramp 2" and the line mentions both.
  std::string name = store.FreeName(wanted);
  std::string error;
  // The scene is stored before its proof is looked at, because SaveProof proves the level as it
  // stands in the store. From here on a bad proof leaves the level imported but unproven.
  if (!store.Save(name, level.scene, error)) {
    result.line = error;
    return result;
  }
  result.name = name;
  std::string as = engine::Quoted(name) +
                   (name == wanted ? "" : " (" + engine::Quoted(wanted) + " exists already)");
  std::string why;
  if (!level.proof) {
    why = "it has no proof";
  } else if (!Checker()) {
    why = "its proof cannot be replayed here";
    // Handed to the caller instead of being dropped, and renamed to the stored level's scene so
    // that it can be replayed later.
    result.unchecked = std::move(level.proof);
    (*result.unchecked)["scene"] = LevelStore::SceneName(name);
  } else {
    // Stored under another name, the replay plays that scene.
    (*level.proof)["scene"] = LevelStore::SceneName(name);
    // Renamed above because SaveProof, too, demands the stored level's scene name. On failure the
    // checker's reason comes back in `why` and gets a prefix below.
    if (Checker()(name, level.scene, *level.proof, why)) {
      if (store.SaveProof(name, *level.proof, error)) {
        result.status = ImportResult::PROVEN;
        result.line = "imported " + as + ": proven, its proof finishes it";
        return result;
      }
      why = "its proof could not be kept: " + error;
    } else {
      why = "its proof does not finish it: " + why;
    }
  }
  result.status = ImportResult::UNPROVEN;
  result.line = "imported " + as + ": unproven, " + why;
  return result;
}

}  // namespace game
