#include "engine/platform/headless_backend.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/desktop_allocations.hpp"
#include "engine/platform/gl_context.hpp"
#include "engine/platform/quit_signals.hpp"
#include "engine/platform/screenshot.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/gl_device.hpp"
#include "engine/render/render_target.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

struct HeadlessBackend::Image {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The software renderer draws into the surface, so it goes first.
  ~Image() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// A hidden window of SDL's offscreen video driver holds the GL context.
struct HeadlessBackend::Gpu {
  SDL_Window* window = nullptr;
  GlContext gl;
  bool video = false;
  ~Gpu() {
    DesktopAllocations driver;
    DestroyGlContext(window, gl);
    if (window) SDL_DestroyWindow(window);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  static std::unique_ptr<Gpu> Open(std::string& error) {
    DesktopAllocations driver;  // the GL driver's own
    auto gpu = std::make_unique<Gpu>();
    // The hint only picks the driver of this start of the video subsystem.
    bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    gpu->video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!started) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!gpu->video) {
      error = SDL_GetError();
      return nullptr;
    }
    gpu->window = SDL_CreateWindow("scribball", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!gpu->window) {
      error = SDL_GetError();
      return nullptr;
    }
    gpu->gl = CreateGlContext(gpu->window, error);
    if (!gpu->gl.context) return nullptr;
    return gpu;
  }
};

void FitScreen(int& width, int& height) {
  width = std::max(1, width);
  height = std::max(1, height);
  int longest = std::max(width, height);
  if (longest <= kMaxScreenSide) return;
  auto scaled = [&](int side) {
    return std::max(1, static_cast<int>(static_cast<int64_t>(side) * kMaxScreenSide / longest));
  };
  width = scaled(width);
  height = scaled(height);
}

HeadlessBackend::HeadlessBackend(const BackendOptions& options) : options_(options) {
  FitScreen(options_.width, options_.height);
  if (options_.gpu) {
    std::string error;
    gpu_ = Gpu::Open(error);
    if (!gpu_)
      Log::Warning("no GL context off screen (" + error + "): the software renderer draws");
  }
  target_ = gpu_ ? gpu_->gl.target : std::make_shared<RenderTarget>(nullptr);
  // The software renderer's image (megabytes to clear) is made for the first picture:
  // most headless runs draw none.
  if (gpu_ || options_.drawEveryFrame) MakeImage();
  sink_ = DefaultEventSink();
}

HeadlessBackend::~HeadlessBackend() {
  gpu_.reset();      // closes the target with its context current
  target_->Close();  // before the renderer the textures belong to goes
  image_.reset();
}

bool HeadlessBackend::gpu() const {
  return gpu_ != nullptr;
}

void HeadlessBackend::MakeImage() {
  if (gpu_) {
    // No supersampling: the GL path draws at the picture's size, as in the window.
    image_ = std::make_unique<Image>();
    if (!target_->gl()->UseOffscreen(options_.width, options_.height))
      Log::Warning("no off-screen framebuffer of " + std::to_string(options_.width) + "x" +
                   std::to_string(options_.height));
    return;
  }
  target_->Close();
  image_ = std::make_unique<Image>();
  // Finer edges while the image stays within a bound; a screen of more than a quarter
  // of it is drawn at its own size (at most 64 MiB of image either way).
  int64_t pixels = int64_t{options_.width} * options_.height;
  supersample_ = pixels * kSupersample * kSupersample <= kMaxImagePixels ? kSupersample : 1;
  // A surface without alpha: pictures come out opaque however the frame was blended.
  image_->surface = SDL_CreateRGBSurfaceWithFormat(
      0, options_.width * supersample_, options_.height * supersample_, 32, SDL_PIXELFORMAT_RGB888);
  if (image_->surface) image_->renderer = SDL_CreateSoftwareRenderer(image_->surface);
  if (image_->renderer) SDL_RenderSetScale(image_->renderer, supersample_, supersample_);
  target_->Reset(image_->renderer);
}

void HeadlessBackend::Attach(Runtime& runtime) {
  Screen::SetSize(options_.width, options_.height);
  UiSystem::Install(runtime);
  DrawingSystem::Install(runtime).SetTarget(target_, options_.drawEveryFrame);
}

void HeadlessBackend::Resize(int width, int height) {
  options_.width = width;
  options_.height = height;
  FitScreen(options_.width, options_.height);
  if (image_) MakeImage();
  Screen::SetSize(options_.width, options_.height);
}

bool HeadlessBackend::PollEvents(Runtime&) {
  // The queues are emptied before delivery, so an event injected by a handler waits for the next
  // poll. Pointer events go out before key events, and each kind keeps its own order.
  auto pointers = std::exchange(pointerQueue_, {});
  auto keys = std::exchange(keyQueue_, {});
  for (auto& e : pointers) Emit(e);
  for (auto& e : keys) Emit(e);
  return !QuitSignals::Received();
}

void HeadlessBackend::Present(Runtime&) {}

bool HeadlessBackend::Draw(Runtime& runtime) {
  auto* drawing = runtime.GetSystem<DrawingSystem>();
  if (!drawing) return false;
  if (!image_) MakeImage();
  if (!target_->open()) return false;
  if (drawing->target() != target_.get()) drawing->SetTarget(target_, options_.drawEveryFrame);
  Screen::SetSize(options_.width, options_.height);
  if (!gpu_) return drawing->Render(runtime);
  // The GL driver keeps allocations made while it draws (its shader and state caches), as
  // in the window.
  DesktopAllocations driver;
  SDL_GL_MakeCurrent(gpu_->window, gpu_->gl.context);
  return drawing->Render(runtime);
}

Picture HeadlessBackend::Capture(Runtime& runtime) {
  if (!Draw(runtime)) return {};
  if (GlDevice* gl = target_->gl()) {
    DesktopAllocations driver;  // its read-back buffers
    return gl->Read();
  }
  SDL_Surface* small = Downsample(image_->surface, supersample_);
  Picture p = ReadSurface(small);
  SDL_FreeSurface(small);
  return p;
}

bool HeadlessBackend::SaveScreenshot(Runtime& runtime, const std::filesystem::path& file,
                                     std::string& error) {
  if (!Draw(runtime)) {
    error = "nothing to draw with (the backend is not attached)";
    return false;
  }
  if (GlDevice* gl = target_->gl()) {
    Picture picture;
    {
      DesktopAllocations driver;  // its read-back buffers
      picture = gl->Read();
    }
    return SavePng(picture, file, error);
  }
  SDL_Surface* small = Downsample(image_->surface, supersample_);
  bool ok = SavePng(small, file, error);
  SDL_FreeSurface(small);
  return ok;
}

std::unique_ptr<Backend> CreateHeadlessBackend(const BackendOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace engine
