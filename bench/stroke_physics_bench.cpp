// What strokes cost the physics once they are bodies:
// - a long zig-zag scribble drawn in the playground level for 300, 1,200 or 2,400 frames and
//   released: the worst headless frame after the release (and the pieces it was given); also
//   with the level's balls thrown at the released stroke;
// - a heap of short or long strokes dropped at once into a level-sized box: the worst frame
//   while it falls, then, at rest, frame p50 and p95 and the p50 per stroke, with bodies that
//   settle in heaps as the game's strokes do, and with plain bodies;
// - the pieces the decomposition gives one stroke, by the stroke's shape.
// Frame times are wall-clock times of whole headless frames (input, physics, game code); the
// scribble's worst frame and the resting heap's frames are also given in the thread's processor
// time, which a machine shared with other work disturbs less.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/polygon_decomposition.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/platform/backend.hpp"
#include "framework/framework_types.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/events/event_manager.hpp"
#include "game/game_types.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kStrokeWidth = 0.14f;  // the drawing manager prefab's width

RuntimeOptions Options() {
  return {SCRIBBALL_SOURCE_ASSETS, std::filesystem::temp_directory_path() / "scribball-bench-data",
          true};
}

void ResetGame() {
  game::EventManager::ResetForTests();
  game::GameManager::ResetForTests();
  game::StaticData::ResetForTests();
  game::DrawingManager::ResetForTests();
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t i =
      std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
  return v[i];
}

// The pointer path of a scribble: sweeps across the level, 24 frames each, while drifting
// slowly up and down over most of the level's height.
Vector2 ScribblePoint(int frame) {
  const float sweep = static_cast<float>(frame % 48) / 24.0f;  // 0..2
  const float x = -2.2f + 4.4f * (sweep <= 1 ? sweep : 2 - sweep);
  const float phase = static_cast<float>(frame % 1200) / 600.0f;  // 0..2
  const float y = 3.4f - 7.0f * (phase <= 1 ? phase : 2 - phase);
  return {x, y};
}

// Draws a scribble in the playground level for `frames` frames, releases it and runs three
// seconds; the worst frame after the release, the frame before, and the stroke's size. With
// a ball speed, the level's balls are thrown down at the stroke at that speed (diagonally,
// left and right in turn) twice a second after the release.
void ReleaseScribble(benchmark::State& state, int frames, float ballSpeed) {
  game::RegisterGameTypes();
  framework::RegisterFrameworkTypes();
  std::vector<double> worst_runs, worst_cpu_runs, drawing_runs;
  double fixtures = 0, points = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetGame();
    {
      auto ownedRuntime = CreateRuntime(Options());
      Runtime& runtime = *ownedRuntime;
      auto backend = CreateHeadlessBackend({});
      backend->Attach(runtime);
      if (!runtime.LoadSceneNow("Playground").empty()) {
        state.SkipWithError("Playground did not load");
        break;
      }
      runtime.Frame(1.0f / 60);
      ScriptedInput& pointer = *Input::script();
      pointer.PressAt(ScribblePoint(0));
      pointer.Hold(3);
      for (int f = 1; f <= frames; ++f) pointer.DragTo(ScribblePoint(f), 1);
      pointer.Release();
      double drawing_worst = 0;
      for (int f = 0; f < frames + 4; ++f) {
        auto t0 = Clock::now();
        runtime.Frame(1.0f / 60);
        drawing_worst = std::max(drawing_worst, Seconds(t0, Clock::now()));
      }
      fixtures = runtime.GetSystem<PhysicsWorld>()->fixtureCount();
      if (auto* dm = runtime.FindObjectOfType<game::DrawingManager>())
        points = static_cast<double>(dm->newVerticies.size());
      std::vector<Rigidbody2D*> balls;
      for (SceneObject* o : runtime.AllObjects(false))
        if (auto* rb = o->GetComponent<Rigidbody2D>();
            rb && rb->bodyType() == RigidbodyType2D::DYNAMIC &&
            rb->collisionDetectionMode() == CollisionDetectionMode2D::CONTINUOUS)
          balls.push_back(rb);
      double worst = 0, worst_cpu = 0;
      for (int f = 0; f < 180; ++f) {
        if (ballSpeed > 0 && f % 30 == 10)
          for (Rigidbody2D* rb : balls)
            rb->SetVelocity({f % 60 == 10 ? ballSpeed : -ballSpeed, -ballSpeed});
        auto t0 = Clock::now();
        const double c0 = ThreadSeconds();
        runtime.Frame(1.0f / 60);
        worst_cpu = std::max(worst_cpu, ThreadSeconds() - c0);
        worst = std::max(worst, Seconds(t0, Clock::now()));
      }
      worst_runs.push_back(worst);
      worst_cpu_runs.push_back(worst_cpu);
      drawing_runs.push_back(drawing_worst);
    }
    ResetGame();
    state.ResumeTiming();
  }
  state.counters["worst_after_release_ms"] = Percentile(worst_runs, 0.5) * 1e3;
  state.counters["worst_after_release_cpu_ms"] = Percentile(worst_cpu_runs, 0.5) * 1e3;
  state.counters["worst_while_drawing_ms"] = Percentile(drawing_runs, 0.5) * 1e3;
  state.counters["fixtures"] = fixtures;
  state.counters["points"] = points;
}

void BM_ReleaseScribble(benchmark::State& state) {
  ReleaseScribble(state, static_cast<int>(state.range(0)), 0);
}

// Range: scribble frames, the balls' speed (units a second along each axis).
void BM_ReleaseScribbleUnderBalls(benchmark::State& state) {
  ReleaseScribble(state, static_cast<int>(state.range(0)), static_cast<float>(state.range(1)));
}

// A stroke's centre line: `count` points about 0.11 apart, bending by `bend` radians in all.
std::vector<Vector2> CentreLine(int count, float bend, float heading) {
  std::vector<Vector2> p{{0, 0}};
  const float turn = count > 2 ? bend / static_cast<float>(count - 2) : 0;
  for (int i = 1; i < count; ++i) {
    p.push_back(p.back() + Vector2(std::cos(heading), std::sin(heading)) * 0.11f);
    heading += turn;
  }
  return p;
}

std::vector<Vector2> Outline(const std::vector<Vector2>& centre) {
  std::vector<Vector2> outline;
  game::DrawingManager::MakeOutline(centre, kStrokeWidth, kStrokeWidth, outline, nullptr);
  return outline;
}

// Strokes dropped at once into a box as wide as a level, left to come to rest, then timed frame
// by frame. They start in rows 0.45 apart, up to 75 m high for 500 long strokes, and the last
// rows land at more than 30 m/s. The box's walls end at 25 m (box 0), which a heap of many long
// strokes stacked as it should be outgrows, or stand above the highest row (box 1), so every
// stroke stays in. Range: stroke count, points per stroke, whether the bodies settle in heaps
// (as the game's stroke template has them), the box.
void BM_RestingHeap(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int points = static_cast<int>(state.range(1));
  const bool settle = state.range(2) != 0;
  const bool tall = state.range(3) != 0;
  // Frames of the timed window, and those of them once every stroke sleeps (the heap at rest).
  std::vector<double> frame_seconds, frame_cpu_seconds, asleep_cpu_seconds;
  double fixtures = 0, contacts = 0, awake = 0, asleep_at = 0, worst_drop = 0, worst_drop_cpu = 0;
  double top = 0, escaped = 0, most_contacts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    frame_seconds.clear();
    frame_cpu_seconds.clear();
    asleep_cpu_seconds.clear();
    auto ownedRuntime = CreateRuntime(Options());
    Runtime& runtime = *ownedRuntime;
    const float length = 0.11f * static_cast<float>(points - 1);
    const int per_row = std::max(1, static_cast<int>(5.2f / (length + 0.3f)));
    // Centre lines about their middle point, how far each reaches below and above it, and where
    // each goes: the old rows 0.45 apart (box 0), in which some strokes start inside others, or
    // each row just above the highest point of the one below, as a player could draw them.
    std::mt19937 random(static_cast<unsigned>(count * 131 + points));
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<std::vector<Vector2>> centres;
    std::vector<float> lows, highs;
    for (int i = 0; i < count; ++i) {
      const float bend = (unit(random) - 0.5f) * (points > 8 ? 1.2f : 0.8f);
      std::vector<Vector2> centre = CentreLine(points, bend, (unit(random) - 0.5f) * 0.6f);
      const Vector2 mid = centre[centre.size() / 2];
      float low = 0, high = 0;
      for (Vector2& c : centre) {
        c = c - mid;
        low = std::min(low, c.y);
        high = std::max(high, c.y);
      }
      centres.push_back(std::move(centre));
      lows.push_back(low - kStrokeWidth / 2);
      highs.push_back(high + kStrokeWidth / 2);
    }
    std::vector<Vector2> places;
    float row_top = -4.85f;  // the floor's top
    for (int row = 0; row * per_row < count; ++row) {
      const int first = row * per_row, end = std::min(count, first + per_row);
      float y = -4.5f + 0.45f * static_cast<float>(row);
      if (tall) {
        y = row_top;
        for (int i = first; i < end; ++i) y = std::max(y, row_top + 0.1f - lows[i]);
      }
      for (int i = first; i < end; ++i) {
        const float x =
            -2.6f + (static_cast<float>(i - first) + 0.5f) * 5.2f / static_cast<float>(per_row);
        places.push_back({x, y});
        row_top = std::max(row_top, y + highs[i]);
      }
    }
    float highest = -5;
    for (const Vector2& at : places) highest = std::max(highest, at.y);
    const float wall_top = tall ? highest + 5 : 25.0f;
    const float wall_middle = (wall_top - 5) / 2, wall_height = wall_top + 5;
    struct Wall {
      Vector2 at, size;
    };
    const Wall walls[] = {{{0, -5}, {5.6f, 0.3f}},
                          {{-2.85f, wall_middle}, {0.3f, wall_height}},
                          {{2.85f, wall_middle}, {0.3f, wall_height}}};
    for (const Wall& w : walls) {
      SceneObject* o = runtime.CreateObject("Wall");
      o->transform()->localPosition = {w.at.x, w.at.y, 0};
      o->AddComponent<BoxCollider2D>()->SetSize(w.size);
    }
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < count; ++i) {
      SceneObject* o = runtime.CreateObject("Drawing");
      o->transform()->localPosition = {places[i].x, places[i].y, 0};
      auto* rb = o->AddComponent<Rigidbody2D>();
      rb->SetMass(static_cast<float>(points));
      rb->SetSettlesInHeaps(settle);
      o->AddComponent<PolygonCollider2D>()->SetPoints(Outline(centres[i]));
      bodies.push_back(rb);
    }
    // The first frame after which every stroke sleeps (frames from the drop).
    int asleep_frame = 0;
    auto noteSleep = [&](int frame) {
      if (asleep_frame) return;
      for (Rigidbody2D* rb : bodies)
        if (rb->IsAwake()) return;
      asleep_frame = frame;
    };
    worst_drop = worst_drop_cpu = most_contacts = 0;
    auto* physics = runtime.GetSystem<PhysicsWorld>();
    for (int f = 0; f < 600; ++f) {  // ten seconds to settle
      auto t0 = Clock::now();
      const double c0 = ThreadSeconds();
      runtime.Frame(1.0f / 60);
      worst_drop_cpu = std::max(worst_drop_cpu, ThreadSeconds() - c0);
      worst_drop = std::max(worst_drop, Seconds(t0, Clock::now()));
      most_contacts = std::max(most_contacts, static_cast<double>(physics->contactCount()));
      noteSleep(f + 1);
    }
    for (int f = 0; f < 300; ++f) {
      auto t0 = Clock::now();
      const double c0 = ThreadSeconds();
      runtime.Frame(1.0f / 60);
      frame_cpu_seconds.push_back(ThreadSeconds() - c0);
      frame_seconds.push_back(Seconds(t0, Clock::now()));
      if (asleep_frame) asleep_cpu_seconds.push_back(frame_cpu_seconds.back());
      noteSleep(601 + f);
    }
    asleep_at = asleep_frame / 60.0;
    fixtures = physics->fixtureCount();
    contacts = physics->contactCount();
    awake = escaped = 0;
    top = -5;
    for (Rigidbody2D* rb : bodies) {
      awake += rb->IsAwake() ? 1 : 0;
      const Vector2 at = rb->position();
      if (std::fabs(at.x) > 2.7f || at.y < -5)
        ++escaped;
      else
        top = std::max(top, static_cast<double>(at.y));
    }
    state.ResumeTiming();
  }
  state.counters["p50_ms"] = Percentile(frame_seconds, 0.5) * 1e3;
  state.counters["p95_ms"] = Percentile(frame_seconds, 0.95) * 1e3;
  state.counters["per_stroke_us"] = Percentile(frame_seconds, 0.5) * 1e6 / count;
  state.counters["p50_cpu_ms"] = Percentile(frame_cpu_seconds, 0.5) * 1e3;
  state.counters["p95_cpu_ms"] = Percentile(frame_cpu_seconds, 0.95) * 1e3;
  state.counters["per_stroke_cpu_us"] = Percentile(frame_cpu_seconds, 0.5) * 1e6 / count;
  // Only while the heap sleeps in the timed window (0: it never did there).
  state.counters["asleep_p95_cpu_ms"] = Percentile(asleep_cpu_seconds, 0.95) * 1e3;
  state.counters["asleep_frames"] = static_cast<double>(asleep_cpu_seconds.size());
  state.counters["worst_while_falling_ms"] = worst_drop * 1e3;
  state.counters["worst_while_falling_cpu_ms"] = worst_drop_cpu * 1e3;
  state.counters["fixtures"] = fixtures;
  state.counters["contacts"] = contacts;            // Box2D's, at the end
  state.counters["most_contacts"] = most_contacts;  // while falling
  state.counters["top_m"] = top + 5;                // the highest stroke in the box, over the floor
  state.counters["escaped"] = escaped;              // strokes that left the box
  state.counters["awake"] = awake;
  state.counters["all_asleep_at_s"] = asleep_at;  // 0: never in the 15 seconds
}

// Pieces of one stroke by its shape (counter "pieces"), and the time to decompose it.
struct Shape {
  const char* name;
  std::vector<Vector2> centre;
};

std::vector<Shape> Shapes() {
  std::vector<Shape> shapes;
  shapes.push_back({"straight 100 points", CentreLine(100, 0, 0.3f)});
  shapes.push_back({"gentle arc 100 points (90 degrees)", CentreLine(100, kPi / 2, 0)});
  shapes.push_back({"circle 60 points", CentreLine(60, 2 * kPi, 0)});
  {
    std::vector<Vector2> zig;
    for (int i = 0; i < 100; ++i) {
      const int leg = i / 10, at = i % 10;
      const float x = 0.11f * static_cast<float>(leg % 2 ? 9 - at : at);
      zig.emplace_back(x, 0.08f * static_cast<float>(i));
    }
    shapes.push_back({"zig-zag 100 points, 10 legs", zig});
  }
  {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> turn(-0.5f, 0.5f);
    std::vector<Vector2> p{{0, 0}};
    float heading = 0;
    for (int i = 1; i < 100; ++i) {
      heading += turn(random);
      p.push_back(p.back() + Vector2(std::cos(heading), std::sin(heading)) * 0.12f);
    }
    shapes.push_back({"wandering 100 points", p});
  }
  shapes.push_back({"short 5 points", CentreLine(5, 0.3f, 0)});
  return shapes;
}

void BM_PiecesPerStroke(benchmark::State& state) {
  const Shape shape = Shapes()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(shape.name);
  const std::vector<Vector2> outline = Outline(shape.centre);
  std::size_t pieces = 0;
  for (auto _ : state) {
    auto result = geometry::DecomposePolygon(outline);
    pieces = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
  state.counters["points"] = static_cast<double>(shape.centre.size());
}

}  // namespace

BENCHMARK(BM_ReleaseScribble)
    ->Arg(300)
    ->Arg(1200)
    ->Arg(2400)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReleaseScribbleUnderBalls)
    ->ArgNames({"frames", "ball_speed"})
    ->Args({1200, 10})
    ->Args({2400, 5})
    ->Args({2400, 10})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingHeap)
    ->ArgNames({"strokes", "points", "settle", "box"})
    ->Args({100, 5, 1, 0})
    ->Args({200, 5, 1, 0})
    ->Args({500, 5, 1, 0})
    ->Args({100, 14, 1, 0})
    ->Args({200, 14, 1, 0})
    ->Args({500, 14, 1, 0})
    ->Args({500, 14, 1, 1})
    ->Args({200, 5, 0, 0})
    ->Args({500, 5, 0, 0})
    ->Args({200, 14, 0, 0})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PiecesPerStroke)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);
