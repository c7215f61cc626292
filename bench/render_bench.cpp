// Drawing costs on the headless software renderer: a whole frame of the demo scene, and
// one long stroke by its number of points (tessellation, submission and rasterising); and
// a stroke's band of N points made again with one point more, as a stroke being drawn is
// each frame, against the same band made at once.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/core/runtime.hpp"
#include "engine/engine.hpp"
#include "engine/platform/headless_backend.hpp"
#include "engine/render/band.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/line_renderer.hpp"

namespace {

// The headless backend makes its picture only when one is asked for; these benchmarks
// measure the drawing itself, so they ask for every frame.
engine::BackendOptions Screen() {
  engine::BackendOptions o;
  o.drawEveryFrame = true;
  return o;
}

engine::RuntimeOptions Options() {
  engine::RuntimeOptions o;
  o.assetsDir = SCRIBBALL_SOURCE_ASSETS;
  o.dataDir = std::filesystem::temp_directory_path() / "scribball-bench";
  return o;
}

void BM_DrawDemoFrame(benchmark::State& state) {
  auto ownedRt = engine::CreateRuntime(Options());
  engine::Runtime& rt = *ownedRt;
  engine::HeadlessBackend backend(Screen());
  backend.Attach(rt);
  rt.LoadSceneNow("RenderDemo");
  rt.Frame(1.0f / 60);
  auto* drawing = rt.GetSystem<engine::DrawingSystem>();
  for (auto _ : state) drawing->Render(rt);
  state.counters["triangles"] = static_cast<double>(drawing->lastTriangleCount());
}
BENCHMARK(BM_DrawDemoFrame)->Unit(benchmark::kMillisecond);

void BM_DrawStroke(benchmark::State& state) {
  auto ownedRt = engine::CreateRuntime(Options());
  engine::Runtime& rt = *ownedRt;
  engine::HeadlessBackend backend(Screen());
  backend.Attach(rt);
  rt.CreateObject("Camera")->AddComponent<engine::Camera>();
  auto* line = rt.CreateObject("Stroke")->AddComponent<engine::LineRenderer>();
  line->startWidth = line->endWidth = 0.14f;
  std::vector<engine::Vector3> points;
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(n);
    points.push_back({-2.4f + 4.8f * t, 3.0f * std::sin(t * 25.0f), 0});
  }
  line->SetPositions(points);
  auto* drawing = rt.GetSystem<engine::DrawingSystem>();
  for (auto _ : state) drawing->Render(rt);
  state.counters["triangles"] = static_cast<double>(drawing->lastTriangleCount());
}
BENCHMARK(BM_DrawStroke)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A wandering stroke in target pixels, 11 apart and 14 wide, as one drawn on a phone.
struct PixelStroke {
  std::vector<engine::Vector2> points;
  std::vector<float> widths;
  std::vector<SDL_Color> colors;
  explicit PixelStroke(int n)
      : widths(static_cast<size_t>(n), 14.0f), colors(static_cast<size_t>(n), {34, 37, 43, 255}) {
    engine::Vector2 p{20, 400};
    float heading = 0;
    for (int i = 0; i < n; ++i) {
      points.push_back(p);
      heading += 0.35f * std::sin(static_cast<float>(i) * 0.13f);
      p += engine::Vector2{std::cos(heading), std::sin(heading)} * 11.0f;
    }
  }
};

void BM_BandGrowsByAPoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PixelStroke all(n + 1);
  std::span<const engine::Vector2> points(all.points);
  engine::Band band;
  for (auto _ : state) {
    state.PauseTiming();
    band.Reset();
    band.Build(points.first(static_cast<size_t>(n)), all.widths, all.colors, false, 1.0f);
    state.ResumeTiming();
    band.Build(points, all.widths, all.colors, false, 1.0f);
    benchmark::DoNotOptimize(band.mesh().vertices.data());
  }
  state.counters["rewritten"] =
      static_cast<double>(band.mesh().vertices.size() - band.mesh().kept.vertices);
}
BENCHMARK(BM_BandGrowsByAPoint)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_BandMadeAtOnce(benchmark::State& state) {
  PixelStroke all(static_cast<int>(state.range(0)) + 1);
  engine::Band band;
  for (auto _ : state) {
    band.Reset();
    band.Build(all.points, all.widths, all.colors, false, 1.0f);
    benchmark::DoNotOptimize(band.mesh().vertices.data());
  }
  state.counters["vertices"] = static_cast<double>(band.mesh().vertices.size());
}
BENCHMARK(BM_BandMadeAtOnce)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
