// Adding one point to a stroke of N points: the band outline rebuilt from every point and
// handed to the polygon collider, and the collider's shapes brought up to date.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/core/runtime.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "framework/framework_types.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/game_types.hpp"

namespace {

using engine::Vector2;

// A wandering stroke sampled about 0.11 apart, as the drawing manager samples a finger.
std::vector<Vector2> Wander(int n) {
  std::vector<Vector2> pts;
  Vector2 p{-2, 0};
  float heading = 0;
  for (int i = 0; i < n; ++i) {
    pts.push_back(p);
    heading += 0.35f * std::sin(static_cast<float>(i) * 0.13f);
    p += Vector2{std::cos(heading), std::sin(heading)} * 0.11f;
  }
  return pts;
}

void AddPointToStroke(benchmark::State& state) {
  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
  auto data = std::filesystem::temp_directory_path() / "scribball-bench-data";
  auto ownedRuntime = engine::CreateRuntime({SCRIBBALL_SOURCE_ASSETS, data, true});
  engine::Runtime& runtime = *ownedRuntime;
  engine::SceneObject* body = runtime.CreateObject("Drawing0");
  body->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
  auto* collider = body->AddComponent<engine::PolygonCollider2D>();

  int n = static_cast<int>(state.range(0));
  std::vector<Vector2> all = Wander(n + 1);
  std::vector<Vector2> base(all.begin(), all.end() - 1);
  std::vector<Vector2> outline;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Vector2> points = base;
    game::DrawingManager::MakeOutline(points, 0.14f, 0.14f, outline);
    collider->SetPoints(outline);
    engine::Physics2D::SyncTransforms();
    state.ResumeTiming();

    points.push_back(all.back());
    game::DrawingManager::MakeOutline(points, 0.14f, 0.14f, outline);
    collider->SetPoints(outline);
    engine::Physics2D::SyncTransforms();
    benchmark::DoNotOptimize(collider->shapeCount());
  }
  state.counters["pieces"] = collider->shapeCount();
}

}  // namespace

BENCHMARK(AddPointToStroke)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
