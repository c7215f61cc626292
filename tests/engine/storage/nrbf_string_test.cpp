// The binary stream of record files: the exact bytes written, round trips across the
// length encoding's byte counts, and every kind of stream the reader must turn away.
#include "engine/storage/nrbf_string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::ReadNrbfString;
using engine::WriteNrbfString;

namespace {

// Taking ints lets callers write bytes such as 0xFF without a narrowing error, and push_back keeps
// zero bytes, where a string built from a plain literal would end at the first one.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Record type 0, then four little-endian 32-bit fields: root id 1, header id -1, major version 1,
// minor version 0. That makes 17 bytes, so the string record starts at offset 17.
const std::string kHeader =
    Bytes({0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});

TEST(NrbfString, WritesHeaderStringAndEndRecords) {
  EXPECT_EQ(WriteNrbfString("AB=="),
            kHeader + Bytes({0x06, 1, 0, 0, 0, 4}) + "AB==" + Bytes({0x0B}));
  // An empty string still gets its record, with a single zero length byte and no text.
  EXPECT_EQ(WriteNrbfString(""), kHeader + Bytes({0x06, 1, 0, 0, 0, 0, 0x0B}));
  // 200 bytes: the length takes two bytes, low seven bits first.
  std::string s200 = WriteNrbfString(std::string(200, 'x'));
  // 200 is 0x48 in its low seven bits plus the continue bit, giving 0xC8, then 1 for the remaining
  // 128.
  EXPECT_EQ(s200.substr(17, 7), Bytes({0x06, 1, 0, 0, 0, 0xC8, 0x01}));
}

TEST(NrbfString, RoundTripsEveryLengthEncoding) {
  // 127/128 and 16383/16384 straddle the steps to two and three length bytes; 2097152 is the first
  // length that needs four.
  for (size_t n : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097152u}) {
    std::string value(n, 'q');
    auto read = ReadNrbfString(WriteNrbfString(value));
    ASSERT_TRUE(read) << n;
    EXPECT_EQ(*read, value);
  }
  // A length in the longest (five-byte) form that the stream really holds.
  std::string fiveBytes =
      kHeader + Bytes({0x06, 1, 0, 0, 0, 0x83, 0x80, 0x80, 0x80, 0x00}) + "abc" + Bytes({0x0B});
  // 0x83 carries the 3, and the later bytes add only zero bits.
  EXPECT_EQ(ReadNrbfString(fiveBytes).value_or("?"), "abc");
}

TEST(NrbfString, RejectsEverythingButOneStringRoot) {
  // Offsets used by the splices below: header 0-16, string tag 17, its id 18-21, length 22, text
  // 23-26, end record 27.
  const std::string good = WriteNrbfString("QUJD");
  struct Case {
    const char* what;
    std::string stream;
  };
  // The zero and negative id cases change the root id and the string's id alike, so a mere
  // mismatch check would not reject them.
  std::vector<Case> cases = {
      {"empty", ""},
      {"header only", kHeader},
      {"not a header", Bytes({0x01}) + good.substr(1)},
      {"other version", good.substr(0, 9) + Bytes({2, 0, 0, 0}) + good.substr(13)},
      {"minor version", good.substr(0, 13) + Bytes({1, 0, 0, 0}) + good.substr(17)},
      {"wrong root id", Bytes({0x00, 2, 0, 0, 0}) + good.substr(5)},
      {"zero ids",
       Bytes({0x00, 0, 0, 0, 0}) + good.substr(5, 13) + Bytes({0, 0, 0, 0}) + good.substr(22)},
      {"negative ids", Bytes({0x00, 0xFF, 0xFF, 0xFF, 0xFF}) + good.substr(5, 13) +
                           Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + good.substr(22)},
      {"class record root", kHeader + Bytes({0x05, 1, 0, 0, 0}) + good.substr(22)},
      {"array root", kHeader + Bytes({0x11, 1, 0, 0, 0, 1, 0, 0, 0, 0x0B})},
      {"length past the end", kHeader + Bytes({0x06, 1, 0, 0, 0, 5}) + "QUJD" + Bytes({0x0B})},
      {"huge length", kHeader + Bytes({0x06, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + "Q"},
      {"length beyond 31 bits", kHeader + Bytes({0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x08})},
      {"six-byte length", kHeader + Bytes({0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
      {"length cut", kHeader + Bytes({0x06, 1, 0, 0, 0, 0x80})},
      {"no end record", good.substr(0, good.size() - 1)},
      {"other end record", good.substr(0, good.size() - 1) + Bytes({0x0C})},
      {"second string", good.substr(0, good.size() - 1) + good.substr(17)},
      {"trailing garbage", good + "x"},
      {"trailing end", good + Bytes({0x0B})},
  };
  // Every cut of a good stream is short.
  for (size_t n = 0; n < good.size(); ++n) cases.push_back({"cut", good.substr(0, n)});
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(ReadNrbfString(c.stream, &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  // The unaltered stream still reads, so the rejections above come from the alterations.
  EXPECT_EQ(ReadNrbfString(good).value_or("?"), "QUJD");
}

}  // namespace
