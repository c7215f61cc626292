// One physics step of a heavy level: hundreds of stroke bodies heaped in a box, stepped
// through our engine (sync of transforms and shapes, the step, write-back and contact
// notifications) against the same bodies and pieces in a bare Box2D world (with continuous
// collision as our step chose it). Reports the mean step of each and their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/engine.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"

using namespace engine;

namespace {

// A curved stroke band, outlined the way the drawing manager outlines strokes.
std::vector<Vector2> StrokeOutline(int seed) {
  const int points = 6;
  float bend = 0.4f + 0.1f * static_cast<float>(seed % 5);
  std::vector<Vector2> left, right;
  for (int i = 0; i < points; ++i) {
    float a = -bend + 2 * bend * static_cast<float>(i) / (points - 1);
    Vector2 p{0.9f * std::sin(a), 0.9f * (1 - std::cos(a))};
    Vector2 n{-std::sin(a), std::cos(a)};
    left.insert(left.begin(), p + n * 0.08f);
    right.push_back(p - n * 0.08f);
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// The set mass with the shapes' inertia about their centroid, computed as our engine does.
void SetMass(b2Body* b, float mass) {
  double area = 0, cx = 0, cy = 0, atOrigin = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
    cx += double(md.mass) * md.center.x;
    cy += double(md.mass) * md.center.y;
    atOrigin += md.I;
  }
  cx /= area;
  cy /= area;
  double atCentroid = std::max(0.0, atOrigin - area * (cx * cx + cy * cy));
  Vector2 c{static_cast<float>(cx), static_cast<float>(cy)};
  double dx = c.x - cx, dy = c.y - cy;
  double inertia = atCentroid * (mass / area) + double(mass) * (dx * dx + dy * dy);
  b2MassData md;
  md.mass = mass;
  md.center.Set(c.x, c.y);
  md.I = static_cast<float>(inertia + double(mass) * (double(c.x) * c.x + double(c.y) * c.y));
  b->SetMassData(&md);
}

struct Heap {
  std::unique_ptr<Runtime> runtime;
  PhysicsWorld* world = nullptr;
  std::unique_ptr<b2World> bare;
  std::vector<SceneObject*> strokes;
  std::vector<b2Body*> bareStrokes;

  explicit Heap(int count) {
    RuntimeOptions options;
    options.assetsDir = SCRIBBALL_SOURCE_ASSETS;
    options.dataDir = std::filesystem::temp_directory_path() / "scribball-bench-data";
    runtime = CreateRuntime(options);
    world = runtime->GetSystem<PhysicsWorld>();

    struct Wall {
      Vector2 at, size;
    };
    const Wall walls[] = {{{0, -1}, {24, 1}}, {{-12, 40}, {1, 82}}, {{12, 40}, {1, 82}}};
    for (const Wall& w : walls) {
      SceneObject* o = runtime->CreateObject("Wall");
      o->transform()->localPosition = {w.at.x, w.at.y, 0};
      o->AddComponent<BoxCollider2D>()->SetSize(w.size);
    }
    for (int i = 0; i < count; ++i) {
      SceneObject* o = runtime->CreateObject("Drawing");
      o->transform()->localPosition = {-10 + 2.0f * static_cast<float>(i % 11),
                                       0.5f + 1.5f * static_cast<float>(i / 11), 0};
      o->transform()->localRotation = 8.0f * static_cast<float>(i % 5) - 16;
      auto* rb = o->AddComponent<Rigidbody2D>();
      o->AddComponent<PolygonCollider2D>()->SetPoints(StrokeOutline(i));
      rb->SetMass(1 + static_cast<float>(i % 4));
      strokes.push_back(o);
    }
    world->SyncTransforms();

    // The same world in the order our engine builds it: the joint ground, the bodies as
    // their components came, then the walls' own static bodies, then every fixture in
    // collider order, then the set masses.
    bare = std::make_unique<b2World>(b2Vec2(0, -9.81f));
    b2BodyDef groundDef;
    bare->CreateBody(&groundDef);
    for (SceneObject* o : strokes) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      Vector3 p = o->transform()->position();
      def.position.Set(p.x, p.y);
      def.angle = o->transform()->rotation() * kDeg2Rad;
      def.angularDamping = 0.05f;
      bareStrokes.push_back(bare->CreateBody(&def));
    }
    b2FixtureDef fd;
    fd.density = 0;
    fd.friction = 0.4f;
    for (const Wall& w : walls) {
      b2BodyDef def;
      def.position.Set(w.at.x, w.at.y);
      b2PolygonShape box;
      box.SetAsBox(w.size.x / 2, w.size.y / 2);
      fd.shape = &box;
      bare->CreateBody(&def)->CreateFixture(&fd);
    }
    for (size_t i = 0; i < strokes.size(); ++i) {
      for (auto& piece : strokes[i]->GetComponent<PolygonCollider2D>()->pieces()) {
        std::vector<b2Vec2> v;
        for (Vector2 p : piece) v.emplace_back(p.x, p.y);
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int>(v.size()));
        fd.shape = &shape;
        bareStrokes[i]->CreateFixture(&fd);
      }
    }
    for (size_t i = 0; i < strokes.size(); ++i)
      SetMass(bareStrokes[i], strokes[i]->GetComponent<Rigidbody2D>()->mass());
  }

  // Whether both worlds still hold every body at the same place.
  bool Same() const {
    for (size_t i = 0; i < strokes.size(); ++i) {
      b2Vec2 p = bareStrokes[i]->GetPosition();
      Vector3 q = strokes[i]->transform()->position();
      if (std::fabs(p.x - q.x) > 1e-3f || std::fabs(p.y - q.y) > 1e-3f) return false;
    }
    return true;
  }
};

void BM_PhysicsStepHeavyLevel(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const int count = static_cast<int>(state.range(0));
  const int stepsPerHeap = 200;  // long enough to be heaped, short of everything asleep
  std::unique_ptr<Heap> heap;
  int steps = stepsPerHeap;
  double engineSeconds = 0, bareSeconds = 0;
  int64_t measured = 0;
  for (auto _ : state) {
    if (steps == stepsPerHeap) {
      state.PauseTiming();
      heap.reset();
      heap = std::make_unique<Heap>(count);
      for (int i = 0; i < 60; ++i) {
        heap->world->Simulate(Runtime::kFixedDeltaTime);
        heap->bare->SetContinuousPhysics(heap->world->continuousLastStep());
        heap->bare->Step(Runtime::kFixedDeltaTime, PhysicsWorld::kVelocityIterations,
                         PhysicsWorld::kPositionIterations);
      }
      steps = 0;
      state.ResumeTiming();
    }
    auto t0 = Clock::now();
    heap->world->Simulate(Runtime::kFixedDeltaTime);
    auto t1 = Clock::now();
    // The same choice of continuous collision as our step made.
    heap->bare->SetContinuousPhysics(heap->world->continuousLastStep());
    heap->bare->Step(Runtime::kFixedDeltaTime, PhysicsWorld::kVelocityIterations,
                     PhysicsWorld::kPositionIterations);
    auto t2 = Clock::now();
    double e = std::chrono::duration<double>(t1 - t0).count();
    engineSeconds += e;
    bareSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(e);
    ++measured;
    ++steps;
  }
  if (measured > 0 && bareSeconds > 0) {
    state.counters["engine_ms"] = engineSeconds / static_cast<double>(measured) * 1e3;
    state.counters["box2d_ms"] = bareSeconds / static_cast<double>(measured) * 1e3;
    state.counters["ratio"] = engineSeconds / bareSeconds;
  }
  if (heap) {
    state.counters["fixtures"] = heap->world->fixtureCount();
    state.counters["same_world"] = heap->Same() ? 1 : 0;
  }
}

}  // namespace

BENCHMARK(BM_PhysicsStepHeavyLevel)
    ->Arg(300)
    ->Arg(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
