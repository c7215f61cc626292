/*
 * Turns SDL surfaces into plain RGB pictures and PNG files, and builds the callbacks that carry
 * platform events into the current runtime. The image functions convert to RGB24 first, so their
 * arithmetic of three bytes a pixel holds for whatever format comes in. A Picture is saved by
 * wrapping it as a surface and joining the surface overload, which encodes in memory before the
 * file is written. The event callbacks look up the runtime on each call, so a sink may be made
 * before one exists; events that arrive without one are dropped.
 */
#include "engine/platform/screenshot.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/runtime.hpp"
#include "engine/input/input_system.hpp"
#include "engine/platform/output_file.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/render/image_library.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

SDL_Surface* Downsample(SDL_Surface* surface, int factor) {
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
  // A factor of 1 or less hands back the plain converted copy. Either way the caller owns a new
  // surface and the source is left alone.
  if (!rgb || factor <= 1) return rgb;
  // Division drops the incomplete blocks at the right and bottom: 5 pixels at factor 2 give 2, and
  // the fifth is not read.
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
        // Adding half the divisor rounds to nearest: at factor 2 a sum of 10 gives (10 + 2) / 4 =
        // 3, where plain division would give 2.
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
  // Copied row by row because a surface may pad its rows (pitch), while the picture's rows lie
  // close together.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(p.rgb.data() + static_cast<size_t>(y) * p.width * 3,
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                static_cast<size_t>(p.width) * 3);
  SDL_UnlockSurface(rgb);
  SDL_FreeSurface(rgb);
  return p;
}

namespace {

// An SDL stream that appends what is written to a byte string.
SDL_RWops* StringWriter(std::string& bytes) {
  // The stream holds only a pointer to the string, so the string must outlive it.
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return nullptr;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &bytes;
  rw->size = [](SDL_RWops* r) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::string*>(r->hidden.unknown.data1)->size());
  };
  // The position is always the end, since writes only append. Asking where the stream stands
  // works; seeking from the start is refused with -1, and the offset is ignored.
  rw->seek = [](SDL_RWops* r, Sint64, int whence) -> Sint64 {
    auto* out = static_cast<std::string*>(r->hidden.unknown.data1);
    return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? static_cast<Sint64>(out->size()) : -1;
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* r, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(r->hidden.unknown.data1)
        ->append(static_cast<const char*>(data), size * count);
    // SDL counts written objects here, not bytes.
    return count;
  };
  // Frees the stream alone; the bytes stay with the string's owner.
  rw->close = [](SDL_RWops* r) -> int {
    SDL_FreeRW(r);
    return 0;
  };
  return rw;
}

}  // namespace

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
  // Encoded in memory first: the file is then written whole or not at all.
  const ImageLibrary* images = Images(error);
  if (!images) {
    SDL_FreeSurface(rgb);
    error = "cannot write PNG files: " + error;
    return false;
  }
  std::string png;
  SDL_RWops* rw = StringWriter(png);
  // The last argument makes the encoder close the stream, which frees it, so rw must not be
  // touched afterwards. A stream that could not be made counts as a failed encoding.
  int rc = rw ? images->IMG_SavePNG_RW(rgb, rw, 1) : -1;
  SDL_FreeSurface(rgb);
  if (rc != 0 || png.empty()) {
    error = "cannot encode the picture: " + std::string(SDL_GetError());
    return false;
  }
  return WriteOutputFile(file, png, error);
}

bool SavePng(const Picture& picture, const std::filesystem::path& file, std::string& error) {
  if (picture.empty()) {
    error = "no frame to save";
    return false;
  }
  // The surface borrows the picture's pixels instead of copying them. The const_cast holds because
  // the overload below only converts from this surface, and freeing it leaves the pixels with the
  // picture.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()),
                                                      picture.width, picture.height, 24,
                                                      picture.width * 3, SDL_PIXELFORMAT_RGB24);
  // If the surface could not be made, the null goes in and comes back as an error.
  bool ok = SavePng(s, file, error);
  if (s) SDL_FreeSurface(s);
  return ok;
}

PlatformEventSink DefaultEventSink() {
  PlatformEventSink sink;
  // Into the input system when there is one (the UI reads its pointer from there),
  // else straight to the UI.
  sink.pointer = [](const PointerEvent& e) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    if (!e.primary) {
      // Other touches; the mouse's other buttons mean nothing to the game.
      if (InputSystem* input = rt->GetSystem<InputSystem>(); input && e.pointerId != 0)
        input->InjectOtherPointer(e.pointerId, e.phase != PointerEvent::Phase::RELEASED,
                                  e.position);
      return;
    }
    if (InputSystem* input = rt->GetSystem<InputSystem>()) {
      switch (e.phase) {
        case PointerEvent::Phase::PRESSED:
          // The second argument tells touch from mouse: the mouse has pointer id 0, the window
          // backend's fingers count from 1.
          input->InjectPointerDown(e.position, e.pointerId != 0);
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
    // Held keys repeat their down event; only the first one counts, so one press gives one
    // InjectKeyDown.
    if (!input || e.repeat) return;
    // Keys arrive by SDL's names. The back test comes first and turns into Escape. A single letter
    // is mapped by its distance from 'A', so "C" becomes KeyCode::A + 2; this needs the letters of
    // KeyCode to stay in a row.
    KeyCode code = e.IsBack()                                        ? KeyCode::ESCAPE
                   : e.key == "Return"                               ? KeyCode::RETURN
                   : e.key == "Space"                                ? KeyCode::SPACE
                   : e.key == "F11"                                  ? KeyCode::F11
                   : e.key == "Backspace" || e.key == "Delete"       ? KeyCode::BACKSPACE
                   : e.key == "Left Shift" || e.key == "Right Shift" ? KeyCode::SHIFT
                   : e.key.size() == 1 && e.key[0] >= 'A' && e.key[0] <= 'Z'
                       ? static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (e.key[0] - 'A'))
                       : KeyCode::NONE;
    if (code == KeyCode::NONE) return;
    if (e.down)
      input->InjectKeyDown(code);
    else
      input->InjectKeyUp(code);
  };
  sink.wheel = [](float notches) {
    Runtime* rt = Runtime::Current();
    if (InputSystem* input = rt ? rt->GetSystem<InputSystem>() : nullptr)
      input->InjectWheel(notches);
  };
  sink.text = [](const std::string& utf8) {
    Runtime* rt = Runtime::Current();
    if (InputSystem* input = rt ? rt->GetSystem<InputSystem>() : nullptr) input->InjectText(utf8);
  };
  sink.fileDropped = [](const std::string& path) {
    if (Runtime* rt = Runtime::Current()) PlatformServices::Of(*rt).PushDroppedFile(path);
  };
  return sink;
}

}  // namespace engine
