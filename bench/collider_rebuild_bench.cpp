// Rebuilding a stroke's polygon collider after one more point, for strokes of N points:
// the new outline shares all but the last pieces with the old one, so the fixtures of
// the shared pieces stay and only the difference is written.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/engine.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

using namespace engine;

namespace {

// A wavy stroke of n points 0.1 apart, outlined as the drawing manager does (width 0.2).
std::vector<Vector2> Band(int n) {
  std::vector<Vector2> left, right;
  for (int i = 0; i < n; ++i) {
    float x = 0.1f * static_cast<float>(i);
    Vector2 p{x, 0.5f * std::sin(x * 0.7f)};
    Vector2 d{1, 0.35f * std::cos(x * 0.7f)};
    d = d.Normalized();
    Vector2 normal{-d.y, d.x};
    left.insert(left.begin(), p + normal * 0.1f);
    right.push_back(p - normal * 0.1f);
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

void BM_StrokeColliderAddPoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  RuntimeOptions options;
  options.assetsDir = SCRIBBALL_SOURCE_ASSETS;
  options.dataDir = std::filesystem::temp_directory_path() / "scribball-bench-data";
  auto ownedRuntime = CreateRuntime(options);
  Runtime& runtime = *ownedRuntime;
  SceneObject* o = runtime.CreateObject("Drawing0");
  o->AddComponent<Rigidbody2D>()->SetIsKinematic(true);
  auto* poly = o->AddComponent<PolygonCollider2D>();
  std::vector<Vector2> shorter = Band(n), longer = Band(n + 1);
  poly->SetPoints(shorter);
  runtime.GetSystem<PhysicsWorld>()->SyncTransforms();
  bool grow = true;
  for (auto _ : state) {
    // Alternating keeps the stroke at N points; each step is a one-point change.
    poly->SetPoints(grow ? longer : shorter);
    runtime.GetSystem<PhysicsWorld>()->SyncTransforms();
    grow = !grow;
  }
  state.counters["pieces"] = static_cast<double>(poly->shapeCount());
}

}  // namespace

BENCHMARK(BM_StrokeColliderAddPoint)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
