/*
 * Turns text into enciphered Base64 and back, under settings loaded from JSON. EncipherText fills
 * the text to whole blocks, runs the cipher and encodes; DecipherText decodes, runs the cipher the
 * other way, repairs the UTF-8 and cuts the trailing zeros. Both go through RunCipher, which
 * derives the key anew on each call with non-empty input and keeps it only for that call. Settings
 * problems surface as LoadError while loading and as CipherError while ciphering.
 */
#include "engine/storage/text_cipher.hpp"

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/json_text.hpp"
#include "engine/core/reflection.hpp"
#include "engine/storage/cipher_primitives.hpp"

namespace engine {

namespace {

// Part of the stored format: another count derives another key, and text written before would no
// longer decipher.
constexpr int kIterations = 1000;
constexpr size_t kKeyLength = 32;
constexpr size_t kBlock = 16;

bool Printable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Returns an empty string when the value fits. Load splits the message at its first colon, so it
// must keep the form "name: reason".
std::string CheckOne(const char* name, const std::string& value, size_t length) {
  if (value.size() != length || !Printable(value))
    return std::string(name) + ": expected " + std::to_string(length) +
           " printable ASCII characters, got " + std::to_string(value.size()) +
           (Printable(value) ? " characters" : " characters with unprintable ones");
  return "";
}

// The key wiped when it goes.
struct Key {
  // Filled in place by DeriveKey and wiped by the destructor, which also runs when the derivation
  // or the cipher throws.
  unsigned char bytes[kKeyLength];
  ~Key() { cipher_primitives::Wipe(bytes, sizeof bytes); }
};

void DeriveKey(const CipherSettings& s, Key& key) {
  // Settings can be filled in without Load, so they are checked here too. RunCipher depends on it:
  // it passes viKey as a bare pointer with no length, and a short one would be read past its end.
  if (!s.Problem().empty()) throw CipherError("cipher settings: " + s.Problem());
  if (!cipher_primitives::Pbkdf2HmacSha1(s.passwordHash, s.saltKey, kIterations, key.bytes,
                                         kKeyLength))
    throw CipherError("the key derivation failed");
}

// AES-256-CBC over whole blocks, no padding added or removed.
std::string RunCipher(const CipherSettings& s, const std::string& in, bool encipher) {
  // Empty input returns before the settings are checked, so bad settings raise no error here.
  if (in.empty()) return "";
  Key key;
  DeriveKey(s, key);
  std::string out;
  if (!cipher_primitives::Aes256Cbc(
          key.bytes, reinterpret_cast<const unsigned char*>(s.viKey.data()), in, out, encipher))
    throw CipherError("the block cipher failed");
  return out;
}

// The fill character "=" also yields -1, which is how Base64Decode rejects one in the middle of
// the text.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::string CipherSettings::Problem() const {
  for (auto [name, value, length] :
       {std::tuple{"passwordHash", &passwordHash, kPasswordLength},
        std::tuple{"saltKey", &saltKey, kSaltLength}, std::tuple{"viKey", &viKey, kVectorLength}})
    if (std::string p = CheckOne(name, *value, length); !p.empty()) return p;
  return "";
}

CipherSettings CipherSettings::Load(const std::filesystem::path& file,
                                    const std::string& shownName) {
  const std::string shown = shownName.empty() ? file.string() : shownName;
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(shown, "", "cannot read the cipher settings");
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  try {
    j = ParseJsonText(text.str());
  } catch (const JsonTextError& e) {
    throw LoadError(shown, e.path, e.message);
  }
  if (!j.is_object()) throw LoadError(shown, "/", "expected an object, got " + JsonKindName(j));
  CipherSettings s;
  std::pair<const char*, std::string*> members[] = {
      {"passwordHash", &s.passwordHash}, {"saltKey", &s.saltKey}, {"viKey", &s.viKey}};
  // Unknown members are looked for before missing ones, so a misspelt name is reported as itself
  // and not as the absence of the right one.
  for (auto& [key, value] : j.items()) {
    bool known = false;
    for (auto& [name, slot] : members)
      if (key == name) known = true;
    if (!known) throw LoadError(shown, "/" + JsonPathStep(key), "unknown member " + Quoted(key));
  }
  for (auto& [name, slot] : members) {
    auto it = j.find(name);
    if (it == j.end()) throw LoadError(shown, "/", std::string("missing \"") + name + "\"");
    if (!it->is_string())
      throw LoadError(shown, std::string("/") + name, "expected a text, got " + JsonKindName(*it));
    *slot = it->get<std::string>();
  }
  if (std::string p = s.Problem(); !p.empty()) {
    // "saltKey: expected 17 ..." splits into the path "/saltKey" and the text from index 9, past
    // the colon and the space.
    std::string name = p.substr(0, p.find(':'));
    throw LoadError(shown, "/" + name, p.substr(name.size() + 2));
  }
  return s;
}

std::string Base64Encode(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve(4 * ((bytes.size() + 2) / 3));
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size(), i = 0;
  for (; i + 3 <= n; i += 3) {
    // The bytes are read as unsigned; a negative char would spread its sign bits over the whole
    // group.
    uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8) | b[i + 2];
    for (int shift : {18, 12, 6, 0}) out.push_back(kAlphabet[(v >> shift) & 0x3F]);
  }
  // One byte left over gives two characters and two fills: "M" (0x4D) becomes "TQ==". Two left
  // over give three and one: "Ma" becomes "TWE=".
  if (n - i == 1) {
    uint32_t v = uint32_t{b[i]} << 16;
    out += {kAlphabet[(v >> 18) & 0x3F], kAlphabet[(v >> 12) & 0x3F], '=', '='};
  } else if (n - i == 2) {
    uint32_t v = (uint32_t{b[i]} << 16) | (uint32_t{b[i + 1]} << 8);
    out +=
        {kAlphabet[(v >> 18) & 0x3F], kAlphabet[(v >> 12) & 0x3F], kAlphabet[(v >> 6) & 0x3F], '='};
  }
  return out;
}

std::string Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) throw CipherFormatError("Base64 text of a length not a multiple of 4");
  // Counts two fills at most. In "A===" the third stays among the characters and is refused by the
  // alphabet check.
  size_t fill = 0;
  while (fill < 2 && fill < text.size() && text[text.size() - 1 - fill] == '=') ++fill;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0;
  for (size_t i = 0; i + fill < text.size(); ++i) {
    int v = Base64Value(static_cast<unsigned char>(text[i]));
    if (v < 0) throw CipherFormatError("a character outside the Base64 alphabet");
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out.push_back(static_cast<char>((bits >> 16) & 0xFF));
      out.push_back(static_cast<char>((bits >> 8) & 0xFF));
      out.push_back(static_cast<char>(bits & 0xFF));
      bits = 0;
      count = 0;
    }
  }
  // The last group: two or three characters before the fill, whose spare bits are zero.
  if (fill == 2) {
    // "TQ==" leaves bits at 0x4D0, whose low four are spare, and yields 0x4D. "TR==" leaves 0x4D1
    // and is refused; otherwise two texts would decode to the same bytes.
    if (bits & 0xF) throw CipherFormatError("Base64 fill bits that are not zero");
    out.push_back(static_cast<char>((bits >> 4) & 0xFF));
  } else if (fill == 1) {
    if (bits & 0x3) throw CipherFormatError("Base64 fill bits that are not zero");
    out.push_back(static_cast<char>((bits >> 10) & 0xFF));
    out.push_back(static_cast<char>((bits >> 2) & 0xFF));
  }
  return out;
}

std::string EncipherText(const CipherSettings& settings, const std::string& text) {
  std::string filled = text;
  // Rounds up to a multiple of 16: 20 bytes become 32, while 16 stay 16 and 0 stay 0. Zero bytes
  // that end the text itself look like fill and are lost on deciphering.
  filled.resize((text.size() + kBlock - 1) / kBlock * kBlock, '\0');
  return Base64Encode(RunCipher(settings, filled, true));
}

std::string DecipherText(const CipherSettings& settings, const std::string& base64) {
  std::string bytes = Base64Decode(base64);
  if (bytes.size() % kBlock != 0)
    throw CipherError("cipher bytes of a length (" + std::to_string(bytes.size()) +
                      ") not a multiple of 16");
  std::string text = SanitizeUtf8(RunCipher(settings, bytes, false));
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string SanitizeUtf8(const std::string& bytes) {
  static const char kReplacement[] = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(bytes.size());
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size(), i = 0;
  while (i < n) {
    unsigned char c = b[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    // The length of the sequence and the range of its second byte.
    size_t length = 0;
    // The narrowed ranges refuse overlong forms (after E0 and F0), surrogates (after ED) and
    // values above U+10FFFF (after F4). A lead byte outside the three branches keeps length 0 and
    // is replaced alone.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    // Starts at 1, so the outer loop always moves on. For E2 82 41 it reaches 2: one U+FFFD
    // replaces E2 82, and 41 is read afresh as "A". A sequence cut off by the end of the input is
    // replaced the same way.
    size_t good = 1;  // bytes of a well-formed prefix
    while (length && good < length && i + good < n) {
      unsigned char d = b[i + good];
      bool ok = good == 1 ? (d >= lo && d <= hi) : (d >= 0x80 && d <= 0xBF);
      if (!ok) break;
      ++good;
    }
    if (length && good == length) {
      out.append(bytes, i, length);
    } else {
      out += kReplacement;
    }
    i += good;
  }
  return out;
}

}  // namespace engine
