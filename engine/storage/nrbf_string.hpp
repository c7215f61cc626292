#pragma once
// The binary stream of a record file: a .NET Remoting Binary Format stream whose root
// object is one string. Exactly three records, little-endian:
//
//   0x00 SerializationHeader  RootId int32 (1), HeaderId int32 (-1), MajorVersion int32 (1),
//                             MinorVersion int32 (0)
//   0x06 BinaryObjectString   ObjectId int32 (1), Value: length (7 bits a byte, low
//                             first, high bit set while more follow; 1 to 5 bytes) and
//                             that many UTF-8 bytes
//   0x0B MessageEnd
//
// The reader takes nothing else: other record types, a root id that is not the string's
// object id, lengths past the end, a short stream or bytes after the end record are all
// an unreadable stream. It never reads past the bytes it was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string WriteNrbfString(std::string_view value);

// The root string, or nothing with the reason in `why` (when given).
std::optional<std::string> ReadNrbfString(std::string_view stream, std::string* why = nullptr);

// The number of bytes the whole stream takes, as its first records say, read from the
// start of a stream (the first kNrbfHeadBytes bytes are enough): a file can be judged
// by its head before the rest is read. Nothing, with the reason, when the head is not
// that of such a stream.
constexpr size_t kNrbfHeadBytes = 27;
std::optional<uint64_t> NrbfStringStreamSize(std::string_view head, std::string* why = nullptr);

}  // namespace engine
