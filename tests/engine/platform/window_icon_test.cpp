// The window's icon comes from the assets' window_icon sprite; without a readable one the
// window opens without an icon and says why once.
#include "engine/platform/window_icon.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/platform/desktop_allocations.hpp"
#include "tests/support/harness.hpp"

using namespace engine;

// Sets the icon on a hidden window three times: from the shipped assets, from a scratch folder
// without the picture, and from one where the file holds plain text. The first must succeed; the
// others must return false and leave a warning that names the file.
TEST(WindowIconTest, TheShippedIconIsSetAndAMissingOrDamagedOneIsSaid) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  DesktopAllocations desktop;
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(window) << SDL_GetError();

  Resources shipped(testing_support::SourceAssets());
  EXPECT_TRUE(SetWindowIcon(window, shipped));

  testing_support::ScratchAssets scratch;
  std::filesystem::remove(scratch.path() / "resources/sprites/window_icon.png");
  Resources missing(scratch.path());
  Log::Clear();
  EXPECT_FALSE(SetWindowIcon(window, missing));
  EXPECT_EQ(Log::Texts(LogLevel::WARNING).size(), 1u);
  EXPECT_TRUE(Log::Contains("no resources/sprites/window_icon.png"));

  std::ofstream(scratch.path() / "resources/sprites/window_icon.png") << "not a picture";
  // The log is emptied between the two failures, because the warning about the missing file names
  // window_icon.png too and would satisfy the last check by itself.
  Log::Clear();
  EXPECT_FALSE(SetWindowIcon(window, missing));
  EXPECT_TRUE(Log::Contains("window_icon.png")) << Log::Texts(LogLevel::WARNING).size();

  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
