// Decomposition time of stroke outlines by point count, of a looping, self-crossing outline
// that the general path takes, and of the incremental update after one stroke point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/polygon_decomposition.hpp"

using engine::Vector2;
using engine::geometry::BandDecomposer;
using engine::geometry::DecomposePolygon;

namespace {

// A wavy stroke with points 0.12 apart (the drawing manager samples every 0.1).
std::vector<Vector2> Stroke(int points) {
  std::vector<Vector2> p;
  float heading = 0;
  Vector2 at(0, 0);
  for (int i = 0; i < points; ++i) {
    p.push_back(at);
    heading += 0.15f * std::sin(0.05f * static_cast<float>(i));
    at += Vector2(std::cos(heading), std::sin(heading)) * 0.12f;
  }
  return p;
}

// A stroke of loops: a circle of radius 1 drifting sideways, crossing itself every turn.
std::vector<Vector2> LoopingStroke(int points) {
  std::vector<Vector2> p;
  for (int i = 0; i < points; ++i) {
    const float a = 0.12f * static_cast<float>(i);
    p.emplace_back(std::cos(a) + 0.02f * static_cast<float>(i), std::sin(a));
  }
  return p;
}

// The stroke outline: L(N-1)..L0, R0..R(N-1).
std::vector<Vector2> Outline(const std::vector<Vector2>& p, float width_start, float width_end) {
  const std::size_t n = p.size();
  std::vector<Vector2> left, right;
  float angle = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + 1 < n) angle = std::atan2(p[i].y - p[i + 1].y, p[i].x - p[i + 1].x) + 1.5707963f;
    const Vector2 normal(std::cos(angle), std::sin(angle));
    const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0;
    const float w = width_start + (width_end - width_start) * t;
    left.push_back(p[i] - normal * (w / 2));
    right.push_back(p[i] + normal * (w / 2));
  }
  std::vector<Vector2> out(left.rbegin(), left.rend());
  out.insert(out.end(), right.begin(), right.end());
  return out;
}

// Outline sizes are in outline points (twice the stroke's points).
void BM_BandOutline(benchmark::State& state) {
  const auto outline = Outline(Stroke(static_cast<int>(state.range(0)) / 2), 0.2f, 0.2f);
  for (auto _ : state) benchmark::DoNotOptimize(DecomposePolygon(outline));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BandOutline)->Arg(100)->Arg(1000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// A looping, self-crossing band: its quads all turn the same way, so the band path takes it;
// and the same outline through the general path (the polygon clipper and triangulation).
void BM_LoopingBand(benchmark::State& state) {
  const auto outline = Outline(LoopingStroke(static_cast<int>(state.range(0)) / 2), 0.2f, 0.2f);
  for (auto _ : state) benchmark::DoNotOptimize(DecomposePolygon(outline));
}
BENCHMARK(BM_LoopingBand)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_GeneralPath(benchmark::State& state) {
  auto outline = Outline(LoopingStroke(static_cast<int>(state.range(0)) / 2), 0.2f, 0.2f);
  // Starting the outline elsewhere puts the pairs out of step: it no longer reads as a band.
  std::rotate(outline.begin(), outline.begin() + 7, outline.end());
  BandDecomposer check;
  check.Update(outline);
  if (check.UsedBandPath()) state.SkipWithError("expected the general path");
  for (auto _ : state) benchmark::DoNotOptimize(DecomposePolygon(outline));
}
BENCHMARK(BM_GeneralPath)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Adding one point to a stroke of range(0) points: outline rebuild plus incremental update,
// with a constant width (only the tail changes) and a varying one (every pair moves).
void BM_AppendPoint(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float width_end = state.range(1) ? 0.3f : 0.2f;
  const auto stroke = Stroke(n + 64);
  BandDecomposer decomposer;
  int count = n;
  std::vector<Vector2> points(stroke.begin(), stroke.begin() + count);
  decomposer.Update(Outline(points, 0.2f, width_end));
  for (auto _ : state) {
    if (count == n + 64) {
      state.PauseTiming();
      count = n;
      points.assign(stroke.begin(), stroke.begin() + count);
      decomposer.Update(Outline(points, 0.2f, width_end));
      state.ResumeTiming();
    }
    points.push_back(stroke[static_cast<std::size_t>(count++)]);
    benchmark::DoNotOptimize(decomposer.Update(Outline(points, 0.2f, width_end)));
  }
}
BENCHMARK(BM_AppendPoint)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({4000, 0})
    ->Args({4000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
