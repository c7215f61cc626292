// The demo scene of the drawing: walls, a ball, lines, buttons and labels, drawn headless.
#include <gtest/gtest.h>

#include "engine/render/drawing_system.hpp"
#include "tests/engine/render/drawn_harness.hpp"

using namespace engine;
using testing_support::DrawnHarness;
using testing_support::Hex;
using testing_support::Near;

TEST(RenderDemoTest, DrawsTheDemoSceneInPortraitAndLandscape) {
  DrawnHarness d;
  ASSERT_EQ(d.harness.LoadScene("RenderDemo"), "");
  d.Frame();
  Picture p = d.Capture();
  ASSERT_FALSE(p.empty());
  d.MaybeSave("RenderDemo");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // The ball's centre (left of its highlight) in coral, the floor in wall grey.
  EXPECT_TRUE(Near(p.AtScreen(cam->WorldToScreenPoint({-1.5f, 1.65f, 0}).xy()), Hex("#F2545B")));
  EXPECT_TRUE(Near(p.AtScreen(cam->WorldToScreenPoint({0, -4.3f, 0}).xy()), Hex("#33363F")));
  // The hidden layer's star at the origin is not drawn: paper shows there.
  EXPECT_TRUE(Near(p.AtScreen(cam->WorldToScreenPoint({0, 0, 0}).xy()), Hex("#F5F1E8")));

  d.backend.Resize(1280, 720);
  d.Frame();
  d.MaybeSave("RenderDemo-landscape");
  Picture wide = d.Capture();
  EXPECT_TRUE(Near(wide.At(5, 360), Hex("#DDD6C8")));  // letterbox bar
  EXPECT_TRUE(Near(wide.AtScreen(cam->WorldToScreenPoint({-1.5f, 1.65f, 0}).xy()), Hex("#F2545B")));
}
