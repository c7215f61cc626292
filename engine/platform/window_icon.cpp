/*
 * Wraps a loaded sprite's pixels in a temporary SDL surface to set the window's icon; a LoadError,
 * an empty sprite or a failed surface logs one warning and returns false before the window is
 * touched.
 */
#include "engine/platform/window_icon.hpp"

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

bool SetWindowIcon(SDL_Window* window, Resources& resources) {
  std::shared_ptr<Sprite> icon;
  try {
    icon = Sprite::LoadAsset(resources, "window_icon");
  } catch (const LoadError& e) {
    Log::Warning(std::string("the window has no icon: ") + e.what());
    return false;
  }
  if (!icon || icon->pixels().empty()) {
    Log::Warning("the window has no icon: no resources/sprites/window_icon.png");
    return false;
  }
  // SDL copies the pixels; the surface only lends them.
  auto* pixels = const_cast<uint8_t*>(icon->pixels().data());
  // Rows must be tightly packed at four bytes a pixel, so a 32-pixel row spans 128; RGBA32 means
  // that byte order on either endianness.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, icon->width(), icon->height(), 32, icon->width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning(std::string("the window has no icon: ") + SDL_GetError());
    return false;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace engine
