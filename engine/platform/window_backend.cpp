// The SDL window backend: a resizable, high-DPI aware window drawn through our GL path
// (SDL's renderer where no GL context can be had, or where SDL_RENDER_DRIVER names one),
// mouse and touch, F11 (or the fullscreen option) for fullscreen, frames paced to 60 Hz,
// pause and resume when the window is hidden or minimised or the app goes to the
// background; closing the window, the app ending on a phone and SIGTERM/SIGINT quit.
#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's wait for its next shown frame (web/page_library.js).
extern "C" void scribball_wait_frame();
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/desktop_allocations.hpp"
#include "engine/platform/gl_context.hpp"
#include "engine/platform/quit_signals.hpp"
#include "engine/platform/screenshot.hpp"
#include "engine/platform/window_fullscreen.hpp"
#include "engine/platform/window_icon.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/image_library.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// The frame length the pacing holds to, about 16.7 ms, and also the time reported for the first
// frame.
constexpr double kFrameSeconds = 1.0 / 60.0;

// The libraries the first frame and the icon open (fonts, pictures) load on a thread of
// their own while the display and the GL driver start, which takes far longer; the first
// use waits for them only if they are still loading. Joined when the window closes.
class Preload {
 public:
  Preload() {
#ifndef __EMSCRIPTEN__
    thread_ = std::thread([] {
      DesktopAllocations libraries;
      Fonts::Library();
      std::string error;
      Images(error);
    });
#endif
  }
  ~Preload() {
    if (thread_.joinable()) thread_.join();
  }
  Preload(const Preload&) = delete;
  Preload& operator=(const Preload&) = delete;

 private:
  std::thread thread_;
};

class WindowBackend : public Backend {
 public:
  WindowBackend(SDL_Window* window, SDL_Renderer* renderer, GlContext gl, bool fullscreen,
                std::chrono::steady_clock::time_point asked, std::unique_ptr<Preload> preload)
      : preload_(std::move(preload)),
        asked_(asked),
        window_(window),
        renderer_(renderer),
        gl_(std::move(gl)),
        target_(gl_.target ? gl_.target : std::make_shared<RenderTarget>(renderer)),
        fullscreen_(window) {
    fullscreen_.Set(fullscreen);
    sink_ = DefaultEventSink();
    last_ = SDL_GetPerformanceCounter();
    // SDL's renderer draws the frame at its own size, the software one too: drawn at twice
    // the size and scaled down, as pictures are, it spent most of a frame on an empty
    // level; the feathered rims keep its edges smooth.
    if (gl_.context) {
      // The GL driver keeps allocations made while it draws (its shader and state caches).
      target_->beforeDraw = [this] { drawing_.emplace(); };
      target_->afterDraw = [this] { drawing_.reset(); };
    }
  }

  ~WindowBackend() override {
    DesktopAllocations desktop;
    DestroyGlContext(window_, gl_);
    target_->Close();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(0) == 0) SDL_Quit();  // also lets go of the session bus SDL opened
  }

  void Attach(Runtime& runtime) override {
    UpdateScreenSize();
    UiSystem::Install(runtime);
    DrawingSystem& drawing = DrawingSystem::Install(runtime);
    drawing.SetTarget(target_, true);
    drawing.SetSkipUnchanged(true);  // an idle level costs next to nothing
  }

  // Empties the whole queue, even past a quit event, then returns false once the window was closed
  // or a quit signal came. closed_ is never reset, so the answer stays false.
  bool PollEvents(Runtime& runtime) override {
    DesktopAllocations desktop;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(runtime, e);
    return !closed_ && !QuitSignals::Received();
  }

  float NextFrameTime() override {
    // vsync usually paces the frames; this holds them to 60 Hz where it does not
    // (virtual displays, some compositors).
    double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
#ifdef __EMSCRIPTEN__
    // A page must hand control back to the browser every frame, or it never draws; it
    // waits for the browser's next animation frame, which is the display's pace.
    scribball_wait_frame();
#else
    // A timed sleep to the frame's turn, not a spin: the thread gives its core back. The turns
    // keep a 60 Hz beat, so a sleep that ends late shortens the next one; a frame that ran
    // past its turn by a whole frame starts the beat again.
    using Clock = std::chrono::steady_clock;
    const auto period =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    const Clock::time_point woke = Clock::now();
    const Clock::time_point turn = beat_ + period;
    if (first_ || woke - turn >= period) {
      beat_ = woke;
    } else {
      if (woke < turn) std::this_thread::sleep_until(turn);
      beat_ = turn;
    }
#endif
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = first_ ? kFrameSeconds : static_cast<double>(now - last_) / frequency;
    first_ = false;
    last_ = now;
    return static_cast<float>(dt);
  }

  void Present(Runtime& runtime) override {
    DesktopAllocations desktop;
    // A frame that looked like the one shown was not drawn: the window keeps showing that.
    auto* drawing = runtime.GetSystem<DrawingSystem>();
    bool drawn = !drawing || drawing->presentDue();
    if (drawn && gl_.context)
      SDL_GL_SwapWindow(window_);
    else if (drawn)
      SDL_RenderPresent(renderer_);
    if (!shown_) {
      shown_ = true;
      using Ms = std::chrono::duration<double, std::milli>;
      Log::Info(fmt::format("the first frame is shown {:.0f} ms after the window was asked for",
                            Ms(std::chrono::steady_clock::now() - asked_).count()));
#ifndef __EMSCRIPTEN__
      // After the first frame: the icon is the first picture file a run reads, and the
      // picture library need not load before the player sees the game. A page's icon is
      // the browser's.
      SetWindowIcon(window_, runtime.resources());
#endif
    }
#ifdef __EMSCRIPTEN__
    // The page shows which scene is open, how long the frame's work took, from the end of
    // its wait to here, and how many frames were drawn (a still picture is not: the page's
    // render scale judges its pixels only by frames that drew them). Its tests read them;
    // the time from one shown frame to the next is the page's own figure,
    // web/page_library.js.
    double work = static_cast<double>(SDL_GetPerformanceCounter() - last_) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
    std::string scene = runtime.activeSceneName();
    EM_ASM(
        {
          Module.scene = UTF8ToString($0);
          Module.frames = (Module.frames || 0) + 1;
          Module.drawnFrames = (Module.drawnFrames || 0) + $2;
          const times = Module.workTimes || (Module.workTimes = []);
          times.push($1);
          if (times.length > 600) times.shift();
        },
        scene.c_str(), work, drawn ? 1 : 0);
#endif
  }

  bool SaveScreenshot(Runtime& runtime, const std::filesystem::path& file,
                      std::string& error) override {
    auto* drawing = runtime.GetSystem<DrawingSystem>();
    if (!drawing || !drawing->Render(runtime)) {
      error = "nothing to draw with (the backend is not attached)";
      return false;
    }
    if (GlDevice* gl = target_->gl()) {
      auto read = [gl] {
        DesktopAllocations desktop;  // the driver's read-back buffers
        return gl->Read();
      };
      return SavePng(read(), file, error);
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) {
      error = SDL_GetError();
      return false;
    }
    bool ok =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, s->pixels, s->pitch) == 0;
    if (!ok)
      error = std::string("cannot read the frame: ") + SDL_GetError();
    else
      ok = SavePng(s, file, error);
    SDL_FreeSurface(s);
    return ok;
  }

  bool headless() const override {
    return false;
  }

 private:
  // The drawing's size in pixels.
  void OutputSize(int& w, int& h) const {
    if (gl_.context)
      SDL_GL_GetDrawableSize(window_, &w, &h);
    else
      SDL_GetRendererOutputSize(renderer_, &w, &h);
  }

  void UpdateScreenSize() {
    int w = 0, h = 0;
    OutputSize(w, h);
    if (GlDevice* gl = target_->gl()) gl->SetSize(w, h);
    Screen::SetSize(w, h);
  }

  // Window points to screen pixels (bottom-left origin).
  Vector2 FromWindow(float x, float y) const {
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    OutputSize(pw, ph);
    float sx = static_cast<float>(pw) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(ph) / static_cast<float>(std::max(wh, 1));
    return {x * sx, static_cast<float>(ph) - y * sy};
  }
  Vector2 FromTouch(float nx, float ny) const {
    int pw = 1, ph = 1;
    OutputSize(pw, ph);
    return {nx * static_cast<float>(pw), static_cast<float>(ph) * (1.0f - ny)};
  }

  void SetPaused(Runtime& runtime, bool paused) {
    // Several events can tell of one change, such as minimised and hidden, but the runtime hears
    // it once. This is a flag and not a count, so a single resume event ends the pause.
    if (paused == paused_) return;
    paused_ = paused;
    runtime.Pause(paused);
  }

  void ToggleFullscreen() {
    fullscreen_.Toggle();
    UpdateScreenSize();
  }

  // Every platform event passes here: window signals go to the runtime, the player's
  // hands go out as PointerEvent and KeyEvent.
  void Translate(Runtime& runtime, const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:  // a phone ending the app
        closed_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(runtime, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(runtime, false);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            SetPaused(runtime, true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            SetPaused(runtime, false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            UpdateScreenSize();
            break;
          case SDL_WINDOWEVENT_EXPOSED:  // what was shown may be lost: draw it again
            if (auto* drawing = runtime.GetSystem<DrawingSystem>()) drawing->RedrawNext();
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as fingers
        Emit(
            PointerEvent{e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Phase::PRESSED
                                                       : PointerEvent::Phase::RELEASED,
                         FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                         0, e.button.button == SDL_BUTTON_LEFT});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Emit(PointerEvent{
            PointerEvent::Phase::MOVED,
            FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), 0, true});
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        EmitWheel(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y
                                                                                 : e.wheel.y));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        int id;
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
          id = it->second;
        } else {
          if (e.type != SDL_FINGERDOWN) break;
          id = 1;
          for (auto& [finger, used] : fingers_) id = std::max(id, used + 1);
          fingers_[e.tfinger.fingerId] = id;
          if (fingers_.size() == 1) primaryFinger_ = e.tfinger.fingerId;
        }
        PointerEvent::Phase phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::PRESSED
                                    : e.type == SDL_FINGERUP ? PointerEvent::Phase::RELEASED
                                                             : PointerEvent::Phase::MOVED;
        bool primary = e.tfinger.fingerId == primaryFinger_;
        Emit(PointerEvent{phase, FromTouch(e.tfinger.x, e.tfinger.y), id, primary});
        if (e.type == SDL_FINGERUP) {
          fingers_.erase(e.tfinger.fingerId);
          if (primary) primaryFinger_ = -1;
        }
        break;
      }
      case SDL_TEXTINPUT:
        EmitText(e.text.text);
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          EmitDrop(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        std::string name = SDL_GetKeyName(e.key.keysym.sym);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
          ToggleFullscreen();
        Emit(KeyEvent{name, e.type == SDL_KEYDOWN, e.key.repeat != 0});
        break;
      }
      default:
        break;
    }
  }

  std::unique_ptr<Preload> preload_;
  std::chrono::steady_clock::time_point asked_;  // when the window was asked for
  bool shown_ = false;                           // the first frame was presented
  SDL_Window* window_;
  SDL_Renderer* renderer_;  // null on the GL path
  GlContext gl_;
  std::shared_ptr<RenderTarget> target_;
  std::optional<DesktopAllocations> drawing_;  // held while the GL path draws a frame
  WindowFullscreen fullscreen_;
  Uint64 last_ = 0;
  std::chrono::steady_clock::time_point beat_;  // the start of the current frame's turn
  bool first_ = true;
  bool closed_ = false;
  bool paused_ = false;
  std::unordered_map<SDL_FingerID, int> fingers_;
  SDL_FingerID primaryFinger_ = -1;
};

}  // namespace

#ifdef __EMSCRIPTEN__
// The page calls this when the browser's back button is pressed: the game hears the
// platform's back key, as on a phone.
extern "C" EMSCRIPTEN_KEEPALIVE void scribball_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDLK_AC_BACK;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The page calls this once it has written the files the player chose in its file chooser
// into /tmp/chosen/: each moves out of the way of the next choice and arrives as a file
// dropped on the window, as on a desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void scribball_files_chosen() {
  namespace fs = std::filesystem;
  static int taken = 0;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator("/tmp/chosen", ec)) {
    const fs::path to = fs::path("/tmp/taken") / std::to_string(++taken) / entry.path().filename();
    fs::create_directories(to.parent_path(), ec);
    fs::rename(entry.path(), to, ec);
    if (ec) continue;
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    e.drop.file = SDL_strdup(to.string().c_str());
    SDL_PushEvent(&e);
  }
}
#endif

std::unique_ptr<Backend> CreateWindowBackend(const BackendOptions& options, std::string& error) {
  const auto askedAt = std::chrono::steady_clock::now();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  // With no session bus named, the bus library would start one (a dbus-launch process) for
  // SDL's screen-saver and input-method calls: there is no desktop to talk to then.
  if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
  // Started once the environment is set: the libraries read it while they load.
  auto preload = std::make_unique<Preload>();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
#ifdef __EMSCRIPTEN__
  // The frame loop's wait hands each frame to the browser; SDL need not yield again in
  // every present.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  DesktopAllocations desktop;  // opening the display, the window and the GL driver
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a display: ") + SDL_GetError();
    return nullptr;
  }
  // A renderer asked for by name is SDL's; otherwise our GL path draws where it can.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  bool wantGl = !asked || !*asked;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (wantGl ? SDL_WINDOW_OPENGL : 0);
  SDL_Window* window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (!window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  if (wantGl) {
    std::string why;
    GlContext gl = CreateGlContext(window, why);
    if (gl.context) {
      SDL_GL_SetSwapInterval(1);
      Log::Info("drawing with the GL path: " + gl.description);
      return std::make_unique<WindowBackend>(window, nullptr, std::move(gl), options.fullscreen,
                                             askedAt, std::move(preload));
    }
    Log::Info("drawing with SDL's renderer: " + why);
  }
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0)
    Log::Info(std::string("drawing with the ") + info.name + " renderer");
  return std::make_unique<WindowBackend>(window, renderer, GlContext{}, options.fullscreen, askedAt,
                                         std::move(preload));
}

}  // namespace engine
