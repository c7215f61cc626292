// Game time: deltaTime, the fixed step, the clamp of long frames and the accumulator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/runtime.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

class Clock : public Component {
  SCRIBBALL_TYPE(Clock)
 public:
  static void Describe(TypeBuilder<Clock>&) {}
  int fixedSteps = 0, updates = 0;
  double fixedTotal = 0, updateTotal = 0;
  float lastDelta = -1, lastFixedDelta = -1;
  void FixedUpdate() override {
    ++fixedSteps;
    lastFixedDelta = Time::deltaTime();
    fixedTotal += Time::deltaTime();
  }
  void Update() override {
    ++updates;
    lastDelta = Time::deltaTime();
    updateTotal += Time::deltaTime();
  }
};

}  // namespace

TEST(TimeTest, DeltaTimeAndTheFixedStep) {
  Harness h;
  auto* clock = h.Create("clock")->AddComponent<Clock>();
  h.Step(60);
  EXPECT_EQ(clock->updates, 60);
  EXPECT_EQ(clock->fixedSteps, 50);  // one second of 0.02 s steps
  EXPECT_FLOAT_EQ(clock->lastDelta, 1.0f / 60);
  EXPECT_FLOAT_EQ(clock->lastFixedDelta, 0.02f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
  EXPECT_NEAR(h->time(), 1.0, 1e-5);
  EXPECT_EQ(h->frameCount(), 60u);
}

TEST(TimeTest, LongFramesAreClampedToAThirdOfASecond) {
  Harness h;
  auto* clock = h.Create("clock")->AddComponent<Clock>();
  h.Step(1, 5.0f);
  EXPECT_FLOAT_EQ(clock->lastDelta, 1.0f / 3);
  EXPECT_EQ(clock->fixedSteps, 16);  // 0.3333 s holds 16 whole steps
  EXPECT_NEAR(h->time(), 1.0 / 3, 1e-6);
  EXPECT_NEAR(h->unscaledTime(), 1.0 / 3, 1e-6);
  // The remainder (0.0133 s) waits in the accumulator: 0.0067 s more makes a step.
  h.Step(1, 0.0068f);
  EXPECT_EQ(clock->fixedSteps, 17);
  // Nonsense frame lengths count as zero.
  for (float bad :
       {-1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    h.Step(1, bad);
  EXPECT_FLOAT_EQ(clock->lastDelta, 0);
  EXPECT_EQ(clock->fixedSteps, 17);
  EXPECT_TRUE(std::isfinite(h->time()));
  h.Step(1, std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(clock->lastDelta, 1.0f / 3);
}

TEST(TimeTest, TimeScaleSlowsGameTimeAndTheFixedSteps) {
  Harness h;
  auto* clock = h.Create("clock")->AddComponent<Clock>();
  h->SetTimeScale(0.5f);
  h.Step(60);
  EXPECT_NEAR(h->time(), 0.5, 1e-5);
  EXPECT_NEAR(h->unscaledTime(), 1.0, 1e-5);
  EXPECT_EQ(clock->fixedSteps, 25);
  EXPECT_FLOAT_EQ(clock->lastDelta, 0.5f / 60);
  // Each fixed step still simulates 0.02 s of game time: fixed steps and frames agree
  // on how much game time went by.
  EXPECT_FLOAT_EQ(clock->lastFixedDelta, 0.02f);
  EXPECT_NEAR(clock->fixedTotal, clock->updateTotal, 0.02);

  h->SetTimeScale(0);
  clock->fixedSteps = 0;
  h.Step(30);
  EXPECT_EQ(clock->fixedSteps, 0);
  EXPECT_FLOAT_EQ(clock->lastDelta, 0);
  EXPECT_NEAR(h->time(), 0.5, 1e-5);
  EXPECT_NEAR(h->unscaledTime(), 1.5, 1e-5);
  h->SetTimeScale(-3);
  EXPECT_FLOAT_EQ(h->timeScale(), 0);
}

// With a bound on fixed steps per frame (the window's), a long frame runs only that many and
// game time advances only by what they simulate; real time goes on. Without it (headless),
// the same frame runs every step it holds.
TEST(TimeTest, ABoundOnFixedStepsSlowsGameTimeAfterASlowFrame) {
  testing_support::TempDir data;
  for (int bound : {0, 2}) {
    SCOPED_TRACE(bound);
    RuntimeOptions options;
    options.assetsDir = testing_support::SourceAssets();
    options.dataDir = data.path();
    options.maxFixedStepsPerFrame = bound;
    Runtime runtime(options);
    auto* clock = runtime.CreateObject("clock")->AddComponent<Clock>();
    runtime.Frame(1.0f / 60);  // Start, then the accumulator holds 1/60 s
    const int before = clock->fixedSteps;
    runtime.Frame(0.1f);
    EXPECT_EQ(clock->fixedSteps - before, bound == 0 ? 5 : 2);
    EXPECT_NEAR(runtime.unscaledTime(), 0.1 + 1.0 / 60, 1e-5);
    EXPECT_NEAR(runtime.time(), bound == 0 ? 0.1 + 1.0 / 60 : 0.04, 1e-5);  // two steps in all
    EXPECT_NEAR(clock->lastDelta, bound == 0 ? 0.1 : 0.04 - 1.0 / 60, 1e-5);
    // Ordinary frames are left alone: one second of them runs fifty steps either way.
    const int at = clock->fixedSteps;
    for (int i = 0; i < 60; ++i) runtime.Frame(1.0f / 60);
    EXPECT_NEAR(clock->fixedSteps - at, 50, 1);
  }
}
