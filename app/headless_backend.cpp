/*
 * Stands in for a window: it sets the screen size, passes on no events and answers a screenshot
 * with a buffer of one colour. WritePng encodes that buffer without a compression library: rows
 * with their filter bytes become stored blocks in a zlib stream, which Chunk then wraps with a
 * length and a checksum.
 */
#include "app/headless_backend.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"

namespace app {

namespace {

// The CRC-32 that PNG chunks carry. The value is inverted on entry and on exit, so an earlier
// result passed as `crc` continues the sum over more data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

// Highest byte first, as PNG and the zlib checksum want it: 540 becomes 00 00 02 1C.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone but the checksum covers type and data, hence the joined body.
// `type` must have at least four characters.
void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  Put32(png, static_cast<uint32_t>(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc32(body.data(), body.size()));
}

// Clamping first keeps the cast in range, and adding 0.5 rounds to the nearest step: 0.5 gives
// 128.
uint8_t Channel(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

HeadlessBackend::HeadlessBackend(int width, int height) {
  engine::Screen::SetSize(width, height);
}

bool HeadlessBackend::PollEvents(engine::Runtime&) {
  return true;
}

void HeadlessBackend::Present(engine::Runtime&) {}

bool HeadlessBackend::SaveScreenshot(engine::Runtime&, const std::filesystem::path& file,
                                     std::string& error) {
  int w = engine::Screen::width(), h = engine::Screen::height();
  engine::Color background = engine::Color::Black();
  // Without a main camera the image is black.
  if (engine::Camera* camera = engine::Camera::main()) background = camera->backgroundColor;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = Channel(background.r);
    rgb[i + 1] = Channel(background.g);
    rgb[i + 2] = Channel(background.b);
  }
  return WritePng(file, w, h, rgb, error);
}

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgb, std::string& error) {
  size_t rowBytes = static_cast<size_t>(width) * 3;
  // The row copies below trust width and height, so a buffer of any other size has to be refused
  // here.
  if (width < 1 || height < 1 || rgb.size() != rowBytes * static_cast<size_t>(height)) {
    error = "no image to write";
    return false;
  }
  // Rows with filter byte 0, in stored (uncompressed) deflate blocks.
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * y),
               rgb.begin() + static_cast<std::ptrdiff_t>(rowBytes * (y + 1)));
  }
  // The zlib header: deflate with a 32 KB window, and a second byte that makes the pair divisible
  // by 31.
  std::vector<uint8_t> z{0x78, 0x01};
  // Adler-32 over the uncompressed bytes, filter bytes included. The modulus keeps both sums
  // within 16 bits, so they fit into one 32-bit word.
  uint32_t a = 1, b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block holds at most 65535 bytes because its length field has 16 bits. A 540x960 image
  // has 1621 * 960 = 1556160 raw bytes and so takes 24 blocks.
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    bool last = at + n >= raw.size();
    // The low bit marks the final block and the zero type bits mean stored. The length follows low
    // byte first, then its complement, which decoders compare.
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n & 0xFF));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n & 0xFF));
    z.push_back(static_cast<uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (last) break;
  }
  Put32(z, (b << 16) | a);

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  Put32(header, static_cast<uint32_t>(width));
  Put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(),
                {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened ends up here as well, since the stream stays failed through
  // the write.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace app
