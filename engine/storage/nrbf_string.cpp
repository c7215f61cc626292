/*
 * Writes one string as a three-record binary stream and reads it back, refusing any other layout.
 * ReadHead does the shared parsing: it checks the header and string records and stops at the first
 * byte of the value. NrbfStringStreamSize then only works out the total size, while ReadNrbfString
 * goes on to take the value and insist on the end record and nothing after it. Cursor keeps the
 * position, and the reads must follow the order in which WriteNrbfString puts the fields.
 */
#include "engine/storage/nrbf_string.hpp"

#include <cstdint>
#include <limits>

namespace engine {

namespace {

constexpr uint8_t kHeader = 0x00;
constexpr uint8_t kObjectString = 0x06;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr int32_t kObjectId = 1;

// Shifts an unsigned copy out low byte first, whatever the machine's own byte order: 1 gives 01 00
// 00 00 and -1 gives FF FF FF FF.
void PutInt32(std::string& out, int32_t value) {
  auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// A cursor over the input that refuses to move past its end.
class Cursor {
 public:
  explicit Cursor(std::string_view in) : in_(in) {}
  bool Byte(uint8_t& out) {
    if (pos_ >= in_.size()) return false;
    out = static_cast<uint8_t>(in_[pos_++]);
    return true;
  }
  bool Int32(int32_t& out) {
    // The position never passes the end, so this subtraction cannot wrap, whereas adding a huge
    // count to the position could.
    if (in_.size() - pos_ < 4) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
      u |= static_cast<uint32_t>(static_cast<uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    out = static_cast<int32_t>(u);
    return true;
  }
  bool Bytes(size_t count, std::string& out) {
    if (in_.size() - pos_ < count) return false;
    out.assign(in_.substr(pos_, count));
    pos_ += count;
    return true;
  }
  bool AtEnd() const { return pos_ == in_.size(); }
  size_t position() const { return pos_; }

 private:
  std::string_view in_;
  size_t pos_ = 0;
};

std::optional<std::string> Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return std::nullopt;
}

}  // namespace

std::string WriteNrbfString(std::string_view value) {
  std::string out;
  // Everything but the value takes at most 28 bytes: 17 for the header, 5 for the record type and
  // id, up to 5 for the length and 1 for the end.
  out.reserve(value.size() + 32);
  out.push_back(static_cast<char>(kHeader));
  PutInt32(out, kObjectId);  // root id
  PutInt32(out, -1);         // header id
  PutInt32(out, 1);          // major version
  PutInt32(out, 0);          // minor version
  out.push_back(static_cast<char>(kObjectString));
  PutInt32(out, kObjectId);
  uint64_t length = value.size();
  // Seven bits a byte, low group first: 300 becomes AC 02. The test comes last so that an empty
  // string still writes its single 0 length byte.
  do {
    uint8_t b = length & 0x7F;
    length >>= 7;
    if (length) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (length);
  out.append(value);
  out.push_back(static_cast<char>(kMessageEnd));
  return out;
}

namespace {

// The header record and the string record up to its value: false with the reason.
bool ReadHead(Cursor& in, uint64_t& length, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = reason;
    return false;
  };
  uint8_t type = 0;
  int32_t rootId = 0, headerId = 0, major = 0, minor = 0;
  if (!in.Byte(type)) return fail("an empty stream");
  if (type != kHeader) return fail("no serialization header");
  if (!in.Int32(rootId) || !in.Int32(headerId) || !in.Int32(major) || !in.Int32(minor))
    return fail("a short serialization header");
  if (major != 1 || minor != 0) return fail("a stream version other than 1.0");
  if (!in.Byte(type)) return fail("no record after the header");
  if (type != kObjectString) return fail("a root that is not a string");
  int32_t objectId = 0;
  if (!in.Int32(objectId)) return fail("a short string record");
  // The header's root id must name this very string; the id may be any positive number, not just
  // the 1 that the writer uses.
  if (objectId <= 0 || objectId != rootId) return fail("a root id that names no string");
  length = 0;
  for (int i = 0;; ++i) {
    uint8_t b = 0;
    // Tested before the read, so five bytes that all have the high bit set are refused whether or
    // not a sixth exists.
    if (i == 5) return fail("a string length of more than five bytes");
    if (!in.Byte(b)) return fail("a short string length");
    // Five groups can hold 35 bits, so the sum is kept in 64 and compared with the int32 limit
    // only after the loop.
    length |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
    if (!(b & 0x80)) break;
  }
  if (length > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
    return fail("a string length out of range");
  return true;
}

}  // namespace

std::optional<uint64_t> NrbfStringStreamSize(std::string_view head, std::string* why) {
  Cursor in(head);
  uint64_t length = 0;
  if (!ReadHead(in, length, why)) return std::nullopt;
  // The 1 is the end record. A 300-byte value has a head of 17 + 5 + 2 = 24 bytes, so the stream
  // takes 325. The value itself need not be present in `head`.
  return in.position() + length + 1;
}

std::optional<std::string> ReadNrbfString(std::string_view stream, std::string* why) {
  Cursor in(stream);
  uint64_t length = 0;
  if (!ReadHead(in, length, why)) return std::nullopt;
  std::string value;
  uint8_t type = 0;
  // Bytes() checks the count against what is left before it copies, so a false length in the head
  // cannot cause a large allocation.
  if (!in.Bytes(static_cast<size_t>(length), value)) return Fail(why, "a string past the end");
  if (!in.Byte(type)) return Fail(why, "no message end");
  if (type != kMessageEnd) return Fail(why, "a record after the string");
  if (!in.AtEnd()) return Fail(why, "bytes after the message end");
  return value;
}

}  // namespace engine
