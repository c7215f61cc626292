// The platform's application signals reach the hooks: the window minimised, hidden or
// sent to the background pauses (once), coming back resumes, and closing the window,
// the app ending on a phone or SIGTERM/SIGINT end the frame loop like a closed window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/backend.hpp"
#include "engine/platform/quit_signals.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

class SignalProbe : public Component {
 public:
  std::vector<std::string>* seen = nullptr;
  void OnApplicationPause(bool paused) override { seen->push_back(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { seen->push_back("quit"); }
};

bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (display && *display) || (wayland && *wayland);
}

void Push(Uint32 type, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  SDL_PushEvent(&e);
}

TEST(AppSignalsTest, WindowEventsPauseResumeAndQuit) {
  if (!HasDisplay()) GTEST_SKIP() << "no display";
  std::string error;
  auto window = CreateWindowBackend(BackendOptions{180, 320}, error);
  ASSERT_TRUE(window) << error;
  Harness h;
  window->Attach(h.runtime());
  std::vector<std::string> seen;
  auto* probe = h.Create("Probe")->AddComponent<SignalProbe>();
  probe->seen = &seen;
  ASSERT_TRUE(window->PollEvents(h.runtime()));
  seen.clear();  // whatever the window manager said while the window opened

  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN);  // still paused: no second pause
  EXPECT_TRUE(window->PollEvents(h.runtime()));
  Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
  Push(SDL_APP_WILLENTERBACKGROUND);
  Push(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_TRUE(window->PollEvents(h.runtime()));
  EXPECT_EQ(seen, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));

  for (Uint32 quit : {SDL_QUIT, SDL_APP_TERMINATING}) {
    auto again = CreateWindowBackend(BackendOptions{180, 320}, error);
    ASSERT_TRUE(again) << error;
    again->PollEvents(h.runtime());
    Push(quit);
    EXPECT_FALSE(again->PollEvents(h.runtime())) << quit;
  }
}

TEST(AppSignalsTest, QuitSignalsEndTheFrameLoopOnce) {
  QuitSignals::Install();
  for (int signal : {SIGTERM, SIGINT}) {
    QuitSignals::ResetForTests();
    auto backend = CreateHeadlessBackend();
    Harness h;
    EXPECT_TRUE(backend->PollEvents(h.runtime()));
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    // Each handler goes with its first signal (a repeated run of this test has none).
    if (current.sa_handler == SIG_DFL) continue;
    std::raise(signal);
    EXPECT_TRUE(QuitSignals::Received());
    EXPECT_FALSE(backend->PollEvents(h.runtime()));
    // A second signal of the kind would end the process at once.
    sigaction(signal, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
  }
  QuitSignals::ResetForTests();
}

}  // namespace
