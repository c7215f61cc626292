// F11 lays the game's window over the whole display and F11 again gives back the window
// it left, on an X display with no window manager (where the desktop's full-screen
// request goes unanswered) and under one (openbox, on a display of its own). Needs Xvfb;
// skipped without it.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform/backend.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/support/env_var.hpp"

extern char** environ;

using namespace engine;
using testing_support::EnvVar;
using testing_support::Harness;
using testing_support::TempDir;

namespace {

bool OnPath(const char* program) {
  std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    std::string dir =
        path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// A child process ended (by its id) when the scope ends.
class Child {
 public:
  Child(std::vector<std::string> args, posix_spawn_file_actions_t* actions = nullptr) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, argv[0], actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Child() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

SDL_Window* TheWindow() {
  for (Uint32 id = 1; id < 1000; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

void PressF11() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    SDL_PushEvent(&e);
  }
}

// Runs frames for a while, so the display has answered what was asked of the window.
void Frames(Backend& window, Harness& h, int frames) {
  for (int i = 0; i < frames && window.PollEvents(h.runtime()); ++i) {
    h->Frame(window.NextFrameTime());
    window.Present(h.runtime());
  }
}

// What the window shows, read back through a saved screenshot.
struct Shot {
  int width = 0, height = 0;
  bool drawnAt(int x, int y) const {  // not the black of a part of the frame never shown
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return p[0] + p[1] + p[2] > 60;
  }
  std::vector<uint8_t> rgba;
};
Shot Take(Backend& window, Harness& h) {
  TempDir dir;
  std::string error;
  auto sprites = dir.path() / "resources" / "sprites";
  std::filesystem::create_directories(sprites);
  EXPECT_TRUE(window.SaveScreenshot(h.runtime(), sprites / "Shot.png", error)) << error;
  Resources scratch(dir.path());
  auto picture = scratch.Load<Sprite>("Shot");
  Shot shot;
  if (!picture) return shot;
  shot.width = picture->width();
  shot.height = picture->height();
  shot.rgba = picture->pixels();
  return shot;
}

// Windowed, F11, F11: the whole display drawn, then the window back where it was.
void ToggleTwice(const char* what) {
  SCOPED_TRACE(what);
  std::string error;
  auto window = CreateWindowBackend(BackendOptions{360, 640}, error);
  ASSERT_TRUE(window) << error;
  Harness h;
  window->Attach(h.runtime());
  ASSERT_EQ(h.LoadScene("RenderDemo"), "");
  Frames(*window, h, 20);
  SDL_Window* sdl = TheWindow();
  ASSERT_NE(sdl, nullptr);
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  int x0 = 0, y0 = 0;
  SDL_GetWindowPosition(sdl, &x0, &y0);

  PressF11();
  Frames(*window, h, 40);
  EXPECT_EQ(Screen::width(), display.w);
  EXPECT_EQ(Screen::height(), display.h);
  Shot full = Take(*window, h);
  ASSERT_EQ(full.width, display.w);
  ASSERT_EQ(full.height, display.h);
  // Every corner and the middle are drawn: the window really covers the display.
  for (auto [x, y] : {std::pair{2, 2},
                      {full.width - 3, 2},
                      {2, full.height - 3},
                      {full.width - 3, full.height - 3},
                      {full.width / 2, full.height / 2}})
    EXPECT_TRUE(full.drawnAt(x, y)) << x << "," << y;

  PressF11();
  Frames(*window, h, 40);
  EXPECT_EQ(Screen::width(), 360);
  EXPECT_EQ(Screen::height(), 640);
  int x1 = 0, y1 = 0;
  SDL_GetWindowPosition(sdl, &x1, &y1);
  EXPECT_EQ(x1, x0);
  EXPECT_EQ(y1, y0);
  Shot back = Take(*window, h);
  EXPECT_EQ(back.width, 360);
  EXPECT_EQ(back.height, 640);
  EXPECT_FALSE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_BORDERLESS);
}

}  // namespace

TEST(WindowFullscreenTest, F11CoversTheDisplayAndGivesBackTheWindowWithAndWithoutAManager) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb";
  // A display of its own (the first free one, as Xvfb reports it), so a window manager
  // started on it disturbs no other window.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Child xvfb({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
              "-nolisten", "tcp"},
             &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  ASSERT_TRUE(xvfb.started());
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  ASSERT_FALSE(number.empty()) << "Xvfb gave no display";
  std::string display = ":" + number;
  EnvVar onDisplay("DISPLAY", display.c_str());
  EnvVar noWayland("WAYLAND_DISPLAY", nullptr);
  EnvVar x11("SDL_VIDEODRIVER", "x11");

  ToggleTwice("no window manager");

  if (!OnPath("openbox")) GTEST_SKIP() << "no openbox";
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  Child openbox({"openbox"}, &quiet);
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_TRUE(openbox.started());
  std::this_thread::sleep_for(std::chrono::milliseconds(800));  // it takes the display
  ToggleTwice("openbox");
}
