// A headless frame of a typical level, and start-up to the first frame (runtime, level
// load, one frame).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/runtime.hpp"
#include "engine/engine.hpp"
#include "engine/platform/backend.hpp"
#include "framework/framework_types.hpp"
#include "game/events/event_manager.hpp"
#include "game/game_types.hpp"
#include "game/state/game_manager.hpp"

namespace {

engine::RuntimeOptions Options() {
  return {SCRIBBALL_SOURCE_ASSETS, std::filesystem::temp_directory_path() / "scribball-bench-data",
          true};
}

void Register() {
  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
}

// Level 7 has the most moving parts; frames are stepped past its start so the spinners run.
void LevelFrame(benchmark::State& state) {
  Register();
  auto ownedRuntime = engine::CreateRuntime(Options());
  engine::Runtime& runtime = *ownedRuntime;
  auto backend = engine::CreateHeadlessBackend({});
  backend->Attach(runtime);
  if (!runtime.LoadSceneNow("Level7").empty()) state.SkipWithError("Level7 did not load");
  for (int i = 0; i < 120; ++i) runtime.Frame(1.0f / 60);
  for (auto _ : state) runtime.Frame(1.0f / 60);
  game::EventManager::ResetForTests();
  game::GameManager::ResetForTests();
}

void StartUpToFirstFrame(benchmark::State& state) {
  Register();
  for (auto _ : state) {
    auto ownedRuntime = engine::CreateRuntime(Options());
    engine::Runtime& runtime = *ownedRuntime;
    auto backend = engine::CreateHeadlessBackend({});
    backend->Attach(runtime);
    runtime.LoadSceneNow("Level1");
    runtime.Frame(1.0f / 60);
    state.PauseTiming();
    game::EventManager::ResetForTests();
    game::GameManager::ResetForTests();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(LevelFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StartUpToFirstFrame)->Unit(benchmark::kMillisecond);
