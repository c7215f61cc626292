/*
 * Escapes text in one forward pass. Escaped asks SequenceLength at each position how many bytes
 * form a valid UTF-8 character, copies or escapes them, and moves on by that length. The two
 * public functions differ only in the json flag and the added quotes.
 */
#include "engine/core/shown_text.hpp"

#include <fmt/format.h>

namespace engine {

namespace {

// The length of the valid UTF-8 sequence starting at text[i], or 0 when there is none.
size_t SequenceLength(std::string_view text, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = at(i);
  if (b < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 would be overlong forms, and 0xF5
    // upwards would pass the Unicode range.
    return 0;
  }
  // Has to come before the reads below, since indexing a string_view is unchecked.
  if (i + n > text.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
  return n;
}

std::string Escaped(std::string_view text, bool json) {
  std::string out;
  out.reserve(text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    size_t n = SequenceLength(text, i);
    if (n == 0) {
      out += fmt::format("\\x{:02x}", b);
      // Skips one byte only, so a good character right after a broken start survives: 0xE2
      // followed by "A" gives "\xe2A".
      ++i;
      continue;
    }
    if (n == 1) {
      if (json && (b == '"' || b == '\\')) {
        out += '\\';
        out += static_cast<char>(b);
      } else if (b == '\n') {
        out += "\\n";
      } else if (b == '\r') {
        out += "\\r";
      } else if (b == '\t') {
        out += "\\t";
      } else if (b < 0x20 || b == 0x7f) {
        // JSON has no \x escape, hence the four-digit form there.
        out += json ? fmt::format("\\u{:04x}", b) : fmt::format("\\x{:02x}", b);
      } else {
        out += static_cast<char>(b);
      }
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

}  // namespace

std::string ShownText(std::string_view text) {
  return Escaped(text, false);
}

std::string QuotedText(std::string_view text) {
  return "\"" + Escaped(text, true) + "\"";
}

}  // namespace engine
