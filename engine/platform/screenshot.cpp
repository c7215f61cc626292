#include "engine/platform/screenshot.hpp"

#include <SDL_image.h>

#include <cstring>

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

SDL_Surface* Downsample(SDL_Surface* surface, int factor) {
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb || factor <= 1) return rgb;
  int w = rgb->w / factor, h = rgb->h / factor;
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 24, SDL_PIXELFORMAT_RGB24);
  if (!out) {
    SDL_FreeSurface(rgb);
    return nullptr;
  }
  SDL_LockSurface(rgb);
  SDL_LockSurface(out);
  const int n = factor * factor;
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(y) * out->pitch;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy) {
          const uint8_t* row = static_cast<const uint8_t*>(rgb->pixels) +
                               static_cast<size_t>(y * factor + dy) * rgb->pitch;
          for (int dx = 0; dx < factor; ++dx) sum += row[(x * factor + dx) * 3 + c];
        }
        dst[x * 3 + c] = static_cast<uint8_t>((sum + n / 2) / n);
      }
  }
  SDL_UnlockSurface(out);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return out;
}

Picture ReadSurface(SDL_Surface* surface) {
  Picture p;
  if (!surface) return p;
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) return p;
  p.width = rgb->w;
  p.height = rgb->h;
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  SDL_LockSurface(rgb);
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgb.data() + static_cast<size_t>(y) * p.width * 3,
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                static_cast<size_t>(p.width) * 3);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return p;
}

bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error) {
  if (!surface) {
    error = "no frame to save";
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  if (!rgb) {
    error = SDL_GetError();
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  int rc = IMG_SavePNG(rgb, file.string().c_str());
  SDL_FreeSurface(rgb);
  if (rc != 0) {
    error = "cannot write " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

PlatformEventSink DefaultEventSink() {
  PlatformEventSink sink;
  // Into the input system when there is one (the UI reads its pointer from there),
  // else straight to the UI.
  sink.pointer = [](const PointerEvent& e) {
    Runtime* rt = Runtime::Current();
    if (!rt || !e.primary) return;
    if (InputSystem* input = rt->GetSystem<InputSystem>()) {
      switch (e.phase) {
        case PointerEvent::Phase::PRESSED:
          input->InjectPointerDown(e.position);
          break;
        case PointerEvent::Phase::MOVED:
          input->InjectPointerMove(e.position);
          break;
        case PointerEvent::Phase::RELEASED:
          input->InjectPointerUp(e.position);
          break;
      }
      return;
    }
    if (UiSystem* ui = rt->GetSystem<UiSystem>()) ui->rawPointer().Push(e);
  };
  sink.key = [](const KeyEvent& e) {
    Runtime* rt = Runtime::Current();
    InputSystem* input = rt ? rt->GetSystem<InputSystem>() : nullptr;
    if (!input || e.repeat) return;
    KeyCode code = e.IsBack()          ? KeyCode::ESCAPE
                   : e.key == "Return" ? KeyCode::RETURN
                   : e.key == "Space"  ? KeyCode::SPACE
                   : e.key == "F11"    ? KeyCode::F11
                                       : KeyCode::NONE;
    if (code == KeyCode::NONE) return;
    if (e.down)
      input->InjectKeyDown(code);
    else
      input->InjectKeyUp(code);
  };
  return sink;
}

}  // namespace engine
