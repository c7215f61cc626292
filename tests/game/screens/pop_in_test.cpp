// Windows and stars ease in over real time, whatever the game's time scale.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "game/screens/pop_in.hpp"
#include "tests/support/harness.hpp"

using game::PopIn;

TEST(PopInTest, EasesToFullSizeInRealTimeAfterItsDelay) {
  testing_support::Harness h;
  h->SetTimeScale(0);  // game time stands still; the ease still plays
  engine::SceneObject* window = h.Create("Window");
  window->SetActive(false);
  auto* pop = window->AddComponent<PopIn>();
  pop->duration = 0.15f;
  pop->fromScale = 0.85f;
  engine::SceneObject* star = h.Create("Star");
  star->SetActive(false);
  auto* late = star->AddComponent<PopIn>();
  late->delay = 0.12f;
  late->fromScale = 0.3f;

  window->SetActive(true);
  star->SetActive(true);
  EXPECT_FLOAT_EQ(window->transform()->localScale.x, 0.85f);
  EXPECT_FLOAT_EQ(star->transform()->localScale.x, 0);  // not yet: it waits its turn
  h.Step(4);                                            // 1/15 s
  float mid = window->transform()->localScale.x;
  EXPECT_GT(mid, 0.85f);
  EXPECT_LT(mid, 1.0f);
  EXPECT_FLOAT_EQ(star->transform()->localScale.x, 0);
  h.Step(12);  // past both
  EXPECT_FLOAT_EQ(window->transform()->localScale.x, 1);
  EXPECT_GT(star->transform()->localScale.x, 0.3f);
  h.Step(10);
  EXPECT_FLOAT_EQ(star->transform()->localScale.x, 1);
  EXPECT_TRUE(pop->done() && late->done());

  // Shown again, it eases in again.
  window->SetActive(false);
  window->SetActive(true);
  EXPECT_FLOAT_EQ(window->transform()->localScale.x, 0.85f);
}
