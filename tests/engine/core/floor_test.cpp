// engine/core is the floor of the engine: it works without the folders above it, and the
// top of the engine (engine/engine.hpp) is what puts the default systems together.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>

#include "engine/core/runtime.hpp"
#include "engine/engine.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/pointer_over.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/storage/settings_store.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace {

// The smallest component that shows a frame ran: it needs no system and has no fields to describe.
class Counter : public Component {
  SCRIBBALL_TYPE(Counter)
 public:
  static void Describe(TypeBuilder<Counter>&) {}
  int updates = 0;
  void Update() override { ++updates; }
};

}  // namespace

TEST(EngineFloorTest, ABareRuntimeRunsFramesWithoutSystemsOrStore) {
  RuntimeOptions options;
  options.assetsDir = SourceAssets();
  Runtime runtime(options);
  // An absent system is an ordinary null answer, so callers can test for it.
  EXPECT_EQ(runtime.GetSystem<InputSystem>(), nullptr);
  EXPECT_EQ(runtime.GetSystem<PhysicsWorld>(), nullptr);
  auto* counter = runtime.CreateObject("counter")->AddComponent<Counter>();
  for (int i = 0; i < 3; ++i) runtime.Frame(1.0f / 60);
  EXPECT_EQ(counter->updates, 3);
  // settings() has no null to give back when there is no store, so it throws.
  EXPECT_THROW(runtime.settings(), std::logic_error);
}

TEST(EngineFloorTest, CreateRuntimeAddsTheDefaultSystemsAndTheStore) {
  // Declared before the runtime and so destroyed after it: the folder is still there while the
  // runtime shuts down with its settings file inside.
  TempDir data;
  RuntimeOptions options;
  options.assetsDir = SourceAssets();
  options.dataDir = data.path();
  auto runtime = CreateRuntime(options);
  EXPECT_NE(runtime->GetSystem<InputSystem>(), nullptr);
  EXPECT_NE(runtime->GetSystem<PhysicsWorld>(), nullptr);
  EXPECT_NE(runtime->GetSystem<PointerOverSystem>(), nullptr);
  EXPECT_EQ(runtime->settings().file(), data.path() / "settings.db");
  EXPECT_NE(TypeRegistry::Find("Rigidbody2D"), nullptr);
}

// Any include of a sibling folder (physics, render, ...) or of a layer above the engine.
TEST(EngineFloorTest, CoreIncludesNothingFromTheFoldersAboveIt) {
  // The sources are found next to the assets folder, so this test reads the real source tree when
  // it runs.
  auto core = SourceAssets().parent_path() / "engine" / "core";
  // Matches quoted includes and captures the path; angle-bracket ones pass unchecked. The
  // backslash before the last quote is needed, because a bracket followed directly by a quote
  // would end the raw string.
  const std::regex include(R"(#include\s+"([^"]+)\")");
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(core)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      // rfind from position 0 tests for a prefix. A path such as
      // "engine/physics/physics_world.hpp" gives npos and fails, and so does a bare "log.hpp".
      EXPECT_EQ(m[1].str().rfind("engine/core/", 0), 0u)
          << entry.path().filename() << " includes " << m[1];
    }
  }
  // Without this, an empty folder would pass with nothing checked.
  EXPECT_GT(files, 0);
}
