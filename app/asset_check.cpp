/*
 * Loads the assets folder by folder and gathers the failures into one report, so one damaged file
 * does not stop the check of the rest. CheckAssets hands each file with a small load function to
 * `attempt`, which counts it, runs the load and turns an exception into a line. Loaders that
 * answer with null go through `missing`, which throws for them, so both kinds of failure end in
 * the same place.
 */
#include "app/asset_check.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/replay_file.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/data_asset.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/material.hpp"
#include "engine/storage/text_cipher.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// The files of one folder (not below it) with one of the extensions, sorted by name.
std::vector<fs::path> FilesIn(const fs::path& folder,
                              std::initializer_list<const char*> extensions) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A folder that does not exist gives an empty list: its kind of asset adds nothing to the count
  // and is no failure.
  if (!fs::is_directory(folder, ec)) return files;
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    for (const char* ext : extensions)
      if (entry.path().extension() == ext) files.push_back(entry.path());
  }
  // The directory is read in no particular order; sorting keeps the report's lines in the same
  // order from run to run.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

CheckReport CheckAssets(engine::Runtime& runtime) {
  CheckReport report;
  engine::Resources& res = runtime.resources();
  fs::path assets = res.assetsDir();
  auto attempt = [&](const fs::path& file, const std::function<void()>& load) {
    ++report.checked;
    std::string failure;
    try {
      load();
    } catch (const engine::LoadError& e) {
      // A LoadError is built with the file's path, so its text is used as it stands. Other
      // exceptions know no file and get the path put in front.
      failure = e.what();
    } catch (const std::exception& e) {
      failure = res.DisplayPath(file) + ": " + e.what();
    }
    // A damaged prefab also fails every scene that uses it with the same line.
    if (!failure.empty() &&
        std::find(report.failures.begin(), report.failures.end(), failure) == report.failures.end())
      report.failures.push_back(failure);
  };
  auto missing = [&](const fs::path& file, const char* kind) {
    throw engine::LoadError(res.DisplayPath(file), "",
                            std::string("could not be loaded as a ") + kind);
  };

  for (auto& file : FilesIn(assets / "settings", {".json"}))
    attempt(file, [&] {
      res.ReadJson(file);
      // This one must also pass the cipher settings' own loader; for the other settings files,
      // being readable JSON is enough.
      if (file.filename() == "cipher.json")
        engine::CipherSettings::Load(file, res.DisplayPath(file));
    });
  for (auto& file : FilesIn(assets / "prefabs", {".json"}))
    attempt(file, [&] {
      if (!res.LoadChecked<engine::Prefab>(file.stem().string())) missing(file, "prefab");
    });
  for (auto& file : FilesIn(assets / "resources", {".json"}))
    attempt(file, [&] {
      if (!engine::DataAsset::LoadDescribed(res, file.stem().string(), nullptr))
        missing(file, "data asset");
    });
  for (auto& file : FilesIn(assets / "resources" / "materials", {".json"}))
    attempt(file, [&] {
      if (!res.LoadChecked<engine::Material>(file.stem().string())) missing(file, "material");
    });
  for (auto& file : FilesIn(assets / "resources" / "audio", {".wav", ".ogg"}))
    attempt(file, [&] { engine::AudioClip::FromAssetFile(res, file); });
  for (auto& file : FilesIn(assets / "scenes", {".json"}))
    attempt(file, [&] { engine::SceneLoader::BuildScene(res, file.stem().string()); });
  for (auto& file : FilesIn(assets / "solutions", {".json"}))
    attempt(file, [&] {
      std::string shown = res.DisplayPath(file);
      // The solution is read but not played: it must parse as a replay and name a scene whose file
      // exists.
      Replay r = ReplayFile::Read(file, shown);
      if (!fs::is_regular_file(engine::SceneLoader::ScenePath(res, r.scene)))
        throw engine::LoadError(shown, "/scene", "no scene \"" + r.scene + "\"");
    });
  return report;
}

}  // namespace app
