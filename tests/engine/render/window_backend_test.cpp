// The window backend opens a real window, draws into it and saves what it shows. It
// needs a display (CI runs it under Xvfb); without one it is skipped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/backend.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/sprite.hpp"
#include "tests/engine/render/drawn_harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::Hex;
using testing_support::Near;
using testing_support::TempDir;

TEST(WindowBackendTest, OpensDrawsAndSavesAScreenshot) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland)) GTEST_SKIP() << "no display";
  std::string error;
  auto window = CreateWindowBackend(BackendOptions{360, 640}, error);
  ASSERT_TRUE(window) << error;
  EXPECT_FALSE(window->headless());
  Harness h;
  window->Attach(h.runtime());
  ASSERT_EQ(h.LoadScene("RenderDemo"), "");
  for (int i = 0; i < 10 && window->PollEvents(h.runtime()); ++i) {
    h->Frame(window->NextFrameTime());
    window->Present(h.runtime());
  }
  // The scene stands still: drawn until a frame showed it still (and again where the
  // window was uncovered), then shown as it is.
  uint64_t drawn = h->GetSystem<DrawingSystem>()->drawnFrames();
  EXPECT_GE(drawn, 2u);
  EXPECT_LE(drawn, 4u);
  TempDir dir;
  auto file = dir.path() / "window.png";
  ASSERT_TRUE(window->SaveScreenshot(h.runtime(), file, error)) << error;
  if (const char* keep = std::getenv("SCRIBBALL_SCREENSHOTS"); keep && *keep)
    std::filesystem::copy_file(file, std::filesystem::path(keep) / "RenderDemo-window.png",
                               std::filesystem::copy_options::overwrite_existing);

  // What was saved is the frame: the ball in coral where the camera puts it.
  auto shot = Sprite::LoadAsset(h->resources(), "");  // names nothing
  EXPECT_EQ(shot, nullptr);
  h->resources().Clear();
  auto copy = dir.path() / "resources" / "sprites";
  std::filesystem::create_directories(copy);
  std::filesystem::copy_file(file, copy / "Shot.png");
  Resources scratch(dir.path());
  auto picture = scratch.Load<Sprite>("Shot");
  ASSERT_TRUE(picture);
  ASSERT_GT(picture->width(), 0);
  Vector2 ball = Camera::main()->WorldToScreenPoint({-1.5f, 1.65f, 0}).xy();
  int x = static_cast<int>(ball.x), y = picture->height() - 1 - static_cast<int>(ball.y);
  const uint8_t* px = &picture->pixels()[(static_cast<size_t>(y) * picture->width() + x) * 4];
  EXPECT_TRUE(Near({px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1}, Hex("#F2545B"), 0.1f));
}
