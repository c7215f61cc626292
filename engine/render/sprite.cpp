/*
 * Makes sprites that hold either a built-in shape or RGBA pixels, the latter from memory or from a
 * PNG among the assets. LoadAsset tries the shape names first and then the file. A name with no
 * file gives null, while a file that is there but cannot be used throws LoadError. Pixels from
 * both sources go through FromPixels, which checks their count.
 */
#include "engine/render/sprite.hpp"

#include <SDL.h>

#include <cstring>
#include <fstream>

#include "engine/render/image_library.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::FromShape(ShapeKind kind) {
  auto s = std::make_shared<Sprite>();
  s->shape_ = kind;
  s->name = ShapeName(kind);
  return s;
}

std::shared_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
  // The signs are checked before the cast, and the cast comes first in the product so that it is
  // not computed in int. A 2x3 picture needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    return nullptr;
  auto s = std::make_shared<Sprite>();
  s->width_ = width;
  s->height_ = height;
  s->pixels_ = std::move(rgba);
  return s;
}

namespace {

constexpr uintmax_t kMaxPngBytes = 32u << 20;
constexpr uint32_t kMaxPngSide = 8192;
// 16 MiB of pixels once decoded (2048x2048, or 8192x512): a few compressed kilobytes
// can declare a picture of hundreds of megabytes.
constexpr uint64_t kMaxPngPixels = uint64_t{1} << 22;

// A sprite file is a PNG of bounded size, read from its header before the image library
// sees it (a small file can declare a picture of gigabytes).
void CheckPngHeader(const Resources& resources, const std::filesystem::path& file) {
  resources.CheckFile(file, kMaxPngBytes);
  std::ifstream in(file, std::ios::binary);
  // A PNG opens with 8 signature bytes, a 4-byte chunk length and the type IHDR at 12, then the
  // width at 16 and the height at 20.
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (in.gcount() < 24 || std::memcmp(head, kSignature, 8) != 0 ||
      std::memcmp(head + 12, "IHDR", 4) != 0)
    throw LoadError(resources.DisplayPath(file), "", "not a PNG file");
  // The sizes are stored high byte first: 0, 0, 2, 0 is 512. Each byte is widened before its shift
  // so that a high top byte cannot overflow a signed int.
  auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) |
           (uint32_t{head[at + 2]} << 8) | uint32_t{head[at + 3]};
  };
  uint32_t width = be32(16), height = be32(20);
  if (width == 0 || height == 0 || width > kMaxPngSide || height > kMaxPngSide)
    throw LoadError(resources.DisplayPath(file), "",
                    "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels; at most " + std::to_string(kMaxPngSide) + " a side");
  // A picture of 8192x8192 passes the side limit but has 67108864 pixels, far over this one.
  if (uint64_t{width} * height > kMaxPngPixels)
    throw LoadError(resources.DisplayPath(file), "",
                    "a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                        " pixels; at most " + std::to_string(kMaxPngPixels) + " pixels in all");
}

}  // namespace

std::shared_ptr<Sprite> Sprite::LoadAsset(Resources& resources, const std::string& name) {
  // A built-in shape wins over a PNG of the same name.
  if (auto kind = FindShape(name)) return FromShape(*kind);
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "resources" / "sprites" / (name + ".png");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  CheckPngHeader(resources, file);
  std::string why;
  const ImageLibrary* images = Images(why);
  if (!images) throw LoadError(resources.DisplayPath(file), "", "cannot read PNG files: " + why);
  SDL_Surface* loaded = images->IMG_Load(file.string().c_str());
  if (!loaded)
    throw LoadError(resources.DisplayPath(file), "",
                    std::string("not a readable PNG: ") + SDL_GetError());
  // RGBA32 means the bytes lie in the order R, G, B, A on any machine, four to a pixel as
  // FromPixels expects.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba)
    throw LoadError(resources.DisplayPath(file), "",
                    std::string("cannot convert: ") + SDL_GetError());
  std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than its width times four.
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
  // A shape has no pixels to measure, so it counts as one unit square.
  if (shape_) return {1, 1};
  return {static_cast<float>(width_) / kPixelsPerUnit,
          static_cast<float>(height_) / kPixelsPerUnit};
}

}  // namespace engine
