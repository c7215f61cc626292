// A headless frame of the level editor with N elements placed (every palette kind in
// turn, on a grid over the field), drawn as the window draws every frame: still, and
// while one element is dragged (the pointer moves it every frame, so its view is built
// again). Args: elements, dragged, drawn (0: the frame's work without drawing, the
// editor's own cost). 20 elements is about a shipped level's count. Each frame is timed on
// its own; the counters give the median and the 95th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless_backend.hpp"
#include "engine/render/drawing_system.hpp"
#include "framework/framework_types.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/editor/level_editor.hpp"
#include "game/events/event_manager.hpp"
#include "game/game_types.hpp"
#include "game/state/game_manager.hpp"

namespace {

game::LevelDocument Crowded(int elements) {
  game::LevelDocument doc = game::LevelDocument::NewLevel();
  const auto& kinds = game::Palette();
  for (int i = 0; doc.Elements().size() < static_cast<size_t>(elements); ++i) {
    const float x = -2.2f + static_cast<float>(i % 10) * 0.5f;
    const float y = 3.8f - static_cast<float>(i / 10) * 0.4f;
    doc.Place(kinds[static_cast<size_t>(i) % kinds.size()].id, {x, y});
  }
  return doc;
}

void EditorFrame(benchmark::State& state) {
  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
  auto ownedRuntime = engine::CreateRuntime(
      {SCRIBBALL_SOURCE_ASSETS, std::filesystem::temp_directory_path() / "scribball-bench-data",
       true});
  engine::Runtime& runtime = *ownedRuntime;
  // Drawn in every frame, as the window draws.
  engine::BackendOptions options;
  options.width = 540;
  options.height = 960;
  options.drawEveryFrame = state.range(2) == 1;
  engine::HeadlessBackend backend(options);
  backend.Attach(runtime);
  game::LevelEditor::Open(Crowded(static_cast<int>(state.range(0))), "");
  if (!runtime.LoadSceneNow(game::EditorPanel::kSceneName).empty())
    state.SkipWithError("the editor did not load");
  for (int i = 0; i < 10; ++i) runtime.Frame(1.0f / 60);
  auto* panel = runtime.FindObjectOfType<game::EditorPanel>();
  const bool drag = state.range(1) == 1;
  const std::string name = panel->editor().doc().Elements()[10];
  const engine::Vector2 start = panel->editor().doc().ShapeOf(name).position;
  if (drag) panel->PointerDown(start);

  auto* drawing = runtime.GetSystem<engine::DrawingSystem>();
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (drag) panel->PointerDrag(start + engine::Vector2{0.1f * static_cast<float>(frame % 10), 0});
    runtime.Frame(1.0f / 60);
    ms.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++frame;
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["shown"] = static_cast<double>(panel->view().shown());
  if (drawing) state.counters["triangles"] = static_cast<double>(drawing->lastTriangleCount());
  if (drag) panel->PointerUp();
  game::LevelEditor::Close();
  game::EventManager::ResetForTests();
  game::GameManager::ResetForTests();
}

}  // namespace

BENCHMARK(EditorFrame)
    ->Args({200, 0, 1})
    ->Args({200, 1, 1})
    ->Args({20, 0, 1})
    ->Args({200, 0, 0})
    ->Args({200, 1, 0})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);
