// What the player hands the game through the window besides the pointer: a file dropped
// on it reaches the game's list of dropped files (until the screen changes), and typed
// text reaches the input of the next frame, whole, once.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/input/input.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/platform_services.hpp"
#include "tests/support/harness.hpp"

using namespace engine;

namespace {

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

TEST(WindowHandOverTest, DroppedFilesAndTypedTextReachTheGame) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  std::string error;
  auto window = CreateWindowBackend(BackendOptions{180, 320}, error);
  ASSERT_TRUE(window) << error;
  testing_support::Harness h;
  window->Attach(h.runtime());
  ASSERT_EQ(h.LoadScene("Playground"), "");
  window->PollEvents(h.runtime());
  h.Step();

  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.file = SDL_strdup("/somewhere/My ramp.json");
  SDL_PushEvent(&drop);
  SDL_Event typed{};
  typed.type = SDL_TEXTINPUT;
  SDL_strlcpy(typed.text.text, "Ré", sizeof typed.text.text);
  SDL_PushEvent(&typed);
  ASSERT_TRUE(window->PollEvents(h.runtime()));
  h.Step();
  EXPECT_EQ(Input::inputString(), "Ré");
  EXPECT_EQ(Application::TakeDroppedFiles(), std::vector<std::string>{"/somewhere/My ramp.json"});
  EXPECT_TRUE(Application::TakeDroppedFiles().empty());
  h.Step();
  EXPECT_EQ(Input::inputString(), "");

  // A file dropped while one screen shows is not opened by the next.
  drop.drop.file = SDL_strdup("/somewhere/Other.json");
  SDL_PushEvent(&drop);
  window->PollEvents(h.runtime());
  ASSERT_EQ(h.LoadScene("Playground"), "");
  EXPECT_TRUE(Application::TakeDroppedFiles().empty());
}

TEST(WindowHandOverTest, ScriptedTypingIsThatFramesTextOnly) {
  testing_support::Harness h;
  Input::script()->Type("ab");
  Input::script()->Idle();
  h.Step();
  EXPECT_EQ(Input::inputString(), "ab");
  h.Step();
  EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
