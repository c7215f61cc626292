#pragma once
// What the file-reader fuzz targets share: a scratch assets folder with a few files the
// fuzzed input may name (a prefab, a data asset, a material), described types with every
// field kind, and one headless runtime on that folder.
//
// The rule every target checks: reading outside input either succeeds or throws one
// LoadError whose message is one line; anything else (a crash, a sanitizer report,
// another exception) is a fault.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/data_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/shown_text.hpp"
#include "engine/engine.hpp"
#include "engine/render/material.hpp"
#include "framework/framework_types.hpp"
#include "game/game_types.hpp"

namespace fuzzing {

enum class FuzzMode { NONE, ONE, TWO = 5 };

}  // namespace fuzzing

SCRIBBALL_ENUM_NAMES(fuzzing::FuzzMode, {"NONE", 0}, {"ONE", 1}, {"TWO", 5})

namespace fuzzing {

using namespace engine;

class FuzzData : public DataAsset {
  SCRIBBALL_TYPE(FuzzData)
 public:
  static void Describe(TypeBuilder<FuzzData>& t) {
    t.Field("title", &FuzzData::title)
        .Field("values", &FuzzData::values)
        .Field("modes", &FuzzData::modes)
        .Field("tint", &FuzzData::tint)
        .Field("next", &FuzzData::next)
        .Field("material", &FuzzData::material);
  }
  std::string title;
  std::vector<float> values;
  std::vector<FuzzMode> modes;
  Color tint;
  std::shared_ptr<FuzzData> next;
  std::shared_ptr<Material> material;
};

class FuzzKinds : public Component {
  SCRIBBALL_TYPE(FuzzKinds)
 public:
  static void Describe(TypeBuilder<FuzzKinds>& t) {
    t.Field("flag", &FuzzKinds::flag)
        .Field("number", &FuzzKinds::number)
        .Field("ratio", &FuzzKinds::ratio)
        .Field("text", &FuzzKinds::text)
        .Field("mode", &FuzzKinds::mode)
        .Field("v2", &FuzzKinds::v2)
        .Field("v3", &FuzzKinds::v3)
        .Field("v4", &FuzzKinds::v4)
        .Field("tint", &FuzzKinds::tint)
        .Field("points", &FuzzKinds::points)
        .Field("nested", &FuzzKinds::nested)
        .Field("target", &FuzzKinds::target)
        .Field("targets", &FuzzKinds::targets)
        .Field("peer", &FuzzKinds::peer)
        .Field("data", &FuzzKinds::data)
        .Field("prefab", &FuzzKinds::prefab)
        .Field("material", &FuzzKinds::material);
  }
  bool flag = false;
  int number = 0;
  float ratio = 0;
  std::string text;
  FuzzMode mode = FuzzMode::NONE;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Color tint;
  std::vector<Vector2> points;
  std::vector<std::vector<int>> nested;
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
  Ref<FuzzKinds> peer;
  std::shared_ptr<FuzzData> data;
  std::shared_ptr<Prefab> prefab;
  std::shared_ptr<Material> material;
};

struct FuzzWorld;
inline FuzzWorld& World();

struct FuzzWorld {
  std::filesystem::path assets;
  std::unique_ptr<Runtime> runtime;

  FuzzWorld() {
    assets =
        std::filesystem::temp_directory_path() / ("scribball-fuzz-" + std::to_string(getpid()));
    std::filesystem::remove_all(assets);
    for (const char* dir : {"scenes", "prefabs", "resources/materials", "resources/physics",
                            "resources/sprites", "settings"})
      std::filesystem::create_directories(assets / dir);
    std::error_code ec;
    std::filesystem::copy(std::filesystem::path(SCRIBBALL_SOURCE_ASSETS) / "settings",
                          assets / "settings",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing,
                          ec);
    Write(
        "prefabs/Box.json",
        R"({"name": "Box", "components": [{"type": "FuzzKinds", "number": 2}], "children": [{"name": "Lid"}]})");
    Write("resources/Data.json", R"({"type": "FuzzData", "title": "d", "values": [1, 2]})");
    Write("resources/materials/Ink.json", R"({"color": "#112233"})");
    Log::SetEcho(false);
    RegisterType<FuzzKinds>();
    RegisterType<FuzzData>();
    game::RegisterGameTypes();
    framework::RegisterFrameworkTypes();
    RuntimeOptions options;
    options.assetsDir = assets;
    options.dataDir = assets / "data";
    runtime = CreateRuntime(options);
  }
  // The world lives until the process ends: at exit only its folder goes, because
  // tearing the runtime down then would run hooks against class-wide state that the
  // exit has already destroyed.
  static void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(World().assets, ec);
  }

  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(assets / relative, std::ios::binary | std::ios::trunc) << text;
  }

  // Forget cached assets and the log between inputs.
  void Reset() {
    runtime->resources().Clear();
    Log::Clear();
  }
};

inline FuzzWorld& World() {
  static FuzzWorld* world = [] {
    auto* w = new FuzzWorld();
    std::atexit(&FuzzWorld::RemoveFolder);
    return w;
  }();
  return *world;
}

// A LoadError must be one line that names a file.
inline void CheckError(const LoadError& e) {
  std::string what = e.what();
  // One line, and shown as text: stray bytes and control characters come escaped.
  if (what.find('\n') != std::string::npos || what.find('\r') != std::string::npos ||
      e.file.empty() || ShownText(what) != what) {
    std::fprintf(stderr, "bad error line: %s\n", what.c_str());
    std::abort();
  }
}

}  // namespace fuzzing
