#include "engine/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::shared_ptr<Sprite> Sprite::FromShape(ShapeKind kind) {
  auto s = std::make_shared<Sprite>();
  s->shape_ = kind;
  s->name = ShapeName(kind);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return nullptr;
  auto s = std::make_shared<Sprite>();
  s->width_ = width;
  s->height_ = height;
  s->pixels_ = std::move(rgba);
  return s;
}

std::shared_ptr<Sprite> Sprite::LoadAsset(Resources& resources, const std::string& name) {
  if (auto kind = FindShape(name)) return FromShape(*kind);
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "resources" / "sprites" / (name + ".png");
  if (!std::filesystem::exists(file)) return nullptr;
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded)
    throw LoadError(resources.DisplayPath(file), "",
                    std::string("not a readable PNG: ") + IMG_GetError());
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba)
    throw LoadError(resources.DisplayPath(file), "",
                    std::string("cannot convert: ") + SDL_GetError());
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + static_cast<size_t>(y) * rgba->w * 4,
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  auto sprite = FromPixels(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return sprite;
}

Vector2 Sprite::worldSize() const {
  if (shape_) return {1, 1};
  return {static_cast<float>(width_) / kPixelsPerUnit,
          static_cast<float>(height_) / kPixelsPerUnit};
}

}  // namespace engine
