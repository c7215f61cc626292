// The text cipher: output lengths, the fill, round trips, its two errors, known answers
// written by the openssl command line (tools/cipher_known_answers.py), and the checks
// of the settings file.
#include "framework/persistence/cryptography.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/reflection.hpp"
#include "engine/storage/text_cipher.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/json_file.hpp"

using framework::Cryptography;
using testing_support::Harness;
using testing_support::ReadJsonFile;
using testing_support::TempDir;

namespace {

// The fixtures are read from the source tree, found beside the assets folder whose path the build
// passes in as a macro.
const std::filesystem::path kData = std::filesystem::path(SCRIBBALL_SOURCE_ASSETS).parent_path() /
                                    "tests/framework/persistence/data";

// Every test runs against the shipped settings of a live runtime unless it picks a file.
class CryptographyTest : public ::testing::Test {
 protected:
  // The choice of settings file is shared by the whole process, and an empty path selects the
  // shipped one again. Done in the destructor, it also happens when an ASSERT ends a test early.
  ~CryptographyTest() override { Cryptography::UseSettingsFile({}); }
  Harness harness;
};

TEST_F(CryptographyTest, OutputLengthFollowsTheBlocksOfTheUtf8Input) {
  struct Case {
    size_t inputBytes, cipherBytes, base64Length, fill;
  };
  // Input is filled up to whole blocks of 16 bytes, and a full block gets no extra one. So 17
  // bytes become 32, which take 11 Base64 groups or 44 characters; 32 leaves 2 bytes in the last
  // group, hence one '='. 16 bytes stay 16: 6 groups, 24 characters, and 1 byte over gives two
  // '='.
  for (Case c : std::vector<Case>{{1, 16, 24, 2},
                                  {15, 16, 24, 2},
                                  {16, 16, 24, 2},
                                  {17, 32, 44, 1},
                                  {32, 32, 44, 1},
                                  {33, 48, 64, 0},
                                  {48, 48, 64, 0}}) {
    std::string out = Cryptography::Encrypt(std::string(c.inputBytes, 'x'));
    SCOPED_TRACE(c.inputBytes);
    EXPECT_EQ(out.size(), c.base64Length);
    EXPECT_EQ(engine::Base64Decode(out).size(), c.cipherBytes);
    // Counts the trailing '=': with 24 characters and the last other one at index 21, 24 - 21 - 1
    // = 2.
    size_t fill = out.size() - out.find_last_not_of('=') - 1;
    EXPECT_EQ(fill, c.fill);
  }
  // Characters count by their UTF-8 bytes: eight two-byte letters are one block.
  EXPECT_EQ(Cryptography::Encrypt("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9").size(), 24u);
  // One letter more makes 17 bytes, so a second block is needed.
  EXPECT_EQ(Cryptography::Encrypt("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x").size(), 44u);
}

TEST_F(CryptographyTest, RoundTripsAndFixedOutputs) {
  // Empty text stays empty both ways; no block is written for it.
  EXPECT_EQ(Cryptography::Encrypt(""), "");
  EXPECT_EQ(Cryptography::Decrypt(""), "");
  // Equal text gives equal output, with nothing random mixed in. The file store's tests depend on
  // this when they compare whole files byte for byte.
  EXPECT_EQ(Cryptography::Encrypt("{\"gold\":0}"), Cryptography::Encrypt("{\"gold\":0}"));
  EXPECT_NE(Cryptography::Encrypt("{\"gold\":0}"), Cryptography::Encrypt("{\"gold\":1}"));
  // The list covers a text of exactly one block, multi-byte characters and a U+0000 in the middle.
  // The last needs its length of 10 spelled out, or the string would end at "inner".
  for (const std::string& text : std::vector<std::string>{
           "a", "sixteen bytes!!!", "{\"gold\":0}", "Gr\u00fc\u00dfe, \u4e16\u754c \U0001F388",
           "tab\tand\nline", std::string("inner\0zero", 10), std::string(100, 'z')})
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt(text)), text) << text;
  // Trailing U+0000 cannot be told from the fill: it is cut.
  for (const std::string& text :
       std::vector<std::string>{std::string("abc\0", 4), std::string("abc\0\0\0", 6),
                                std::string("sixteen bytes!!!\0", 17)})
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt(text)),
              text.substr(0, text.find_last_not_of('\0') + 1));
  // Nothing but U+0000 is all cut, so the three characters come back as empty text.
  EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt(std::string(3, '\0'))), "");
}

TEST_F(CryptographyTest, InvalidBase64IsAFormatErrorAndAShortBlockACipherError) {
  // Wrong lengths, misplaced '=', foreign characters and white space are all refused. "AB==" and
  // "AAB=" look well formed, but their B (000001) leaves a set bit that belongs to no byte, so
  // they are not the form an encoder writes.
  for (const std::string& text : std::vector<std::string>{
           "A", "AAA", "AAAAA", "AA=A", "A===", "====", "AAA*", "AAA =", "AAAA\n", " AAAA",
           "AB==", "AAB=", "QUJD\nREVG", "QUJDREVG=", std::string("AA\0=", 4)})
    EXPECT_THROW(Cryptography::Decrypt(text), engine::CipherFormatError) << text;
  // 20 bytes make 7 groups, 28 characters of valid Base64, so the text passes the first check and
  // fails the second: 20 is no multiple of 16. The 15 bytes below fail in the same way.
  std::string twenty = engine::Base64Encode(std::string(20, 'q'));
  EXPECT_EQ(twenty.size(), 28u);
  EXPECT_THROW(Cryptography::Decrypt(twenty), engine::CipherError);
  EXPECT_THROW(Cryptography::Decrypt(engine::Base64Encode(std::string(15, 'q'))),
               engine::CipherError);
}

TEST_F(CryptographyTest, Base64MatchesTheStandardForm) {
  // RFC 4648's test vectors.
  std::vector<std::pair<std::string, std::string>> vectors = {{"", ""},
                                                              {"f", "Zg=="},
                                                              {"fo", "Zm8="},
                                                              {"foo", "Zm9v"},
                                                              {"foob", "Zm9vYg=="},
                                                              {"fooba", "Zm9vYmE="},
                                                              {"foobar", "Zm9vYmFy"}};
  for (auto& [plain, encoded] : vectors) {
    EXPECT_EQ(engine::Base64Encode(plain), encoded);
    EXPECT_EQ(engine::Base64Decode(encoded), plain);
  }
  // All 256 byte values, including zero and those that are negative as a signed char, so that a
  // wrong table index or a stop at zero would show.
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(all)), all);
}

TEST_F(CryptographyTest, KnownAnswersOfTheOpensslCommandLine) {
  for (const char* fixture : {"cipher_known_answers.json", "shipped_cipher_known_answers.json"}) {
    SCOPED_TRACE(fixture);
    engine::Json answers = ReadJsonFile(kData / fixture);
    TempDir scratch;
    // UseSettingsFile takes a path, so the settings kept inside the fixture are written to a file
    // first. The folder lasts one turn of the loop, and the next turn selects its own file before
    // any use.
    auto settings = scratch.Write("cipher.json", answers["settings"].dump());
    Cryptography::UseSettingsFile(settings);
    // Stops a fixture with few or no cases from passing for lack of checks; the index 8 used
    // further down also relies on it.
    ASSERT_GE(answers["cases"].size(), 10u);
    for (auto& c : answers["cases"]) {
      std::string plain = c["plain"], cipher = c["cipher"];
      EXPECT_EQ(Cryptography::Encrypt(plain), cipher) << plain;
      EXPECT_EQ(Cryptography::Decrypt(cipher), plain) << plain;
    }
  }
  // The shipped settings are the ones the shipped answers were written with: changing
  // them would leave every player's files unreadable.
  Cryptography::UseSettingsFile({});
  engine::Json shipped = ReadJsonFile(kData / "shipped_cipher_known_answers.json");
  EXPECT_EQ(Cryptography::Encrypt(shipped["cases"][8]["plain"]), shipped["cases"][8]["cipher"]);
}

TEST_F(CryptographyTest, OtherSettingsGiveOtherTextNotAnError) {
  std::string stored = Cryptography::Encrypt("{\"gold\":0}");
  Cryptography::UseSettingsFile(kData / "cipher_settings.json");
  std::string read;
  // The cipher has no check of its own for a wrong key, so a successful Decrypt does not prove
  // that the settings match. Callers must judge the text; the file store does so by parsing it.
  ASSERT_NO_THROW(read = Cryptography::Decrypt(stored));
  EXPECT_NE(read, "{\"gold\":0}");
  // Whatever came out is valid UTF-8 (invalid sequences became U+FFFD).
  EXPECT_EQ(engine::SanitizeUtf8(read), read);
}

TEST_F(CryptographyTest, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in, out;
  };
  // U+FFFD as UTF-8. One is written for each invalid byte, but a sequence that began well and was
  // cut short counts as one: E2 82 gives a single mark. C0 can begin no valid character, so C0 AF
  // gives two; ED A0 80 (a surrogate) gives three, and F4 90 80 80 (above U+10FFFF) gives four.
  const std::string r = "\xEF\xBF\xBD";
  for (const Case& c : std::vector<Case>{{"plain", "plain"},
                                         {"\xC3\xA9", "\xC3\xA9"},
                                         {"\xF0\x9F\x8E\x88", "\xF0\x9F\x8E\x88"},
                                         {"a\x80z", "a" + r + "z"},
                                         {"\xC0\xAF", r + r},
                                         {"\xE2\x82", r},
                                         {"\xE2\x82z", r + "z"},
                                         {"\xED\xA0\x80", r + r + r},
                                         {"\xF4\x90\x80\x80", r + r + r + r},
                                         {"\xFF", r}})
    EXPECT_EQ(engine::SanitizeUtf8(c.in), c.out);
}

TEST_F(CryptographyTest, SettingsFilesAreCheckedForFormAndLength) {
  TempDir scratch;
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text breaks one rule. The lengths are fixed at 17 characters for saltKey and 16 for the
  // other two, and members that are repeated or unknown are refused rather than ignored.
  for (
      const Case& c : std::vector<Case>{
          {"not json", "malformed JSON"},
          {R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars.", "viKey": "vector 16 chars."})",
           "/viKey: key \"viKey\" given twice in one object"},
          {"[1]", "/: expected an object"},
          {R"({"saltKey": "salt of 17 chars!", "viKey": "vector 16 chars."})",
           "missing \"passwordHash\""},
          {R"({"passwordHash": 16, "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars."})",
           "/passwordHash: expected a text"},
          {R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 16 chars", "viKey": "vector 16 chars."})",
           "/saltKey: expected 17 printable ASCII characters, got 16"},
          {R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars\u00e9"})",
           "/viKey: expected 16 printable ASCII characters"},
          {R"({"passwordHash": "Test pass 16 ch\n", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars."})",
           "/passwordHash: expected 16 printable ASCII characters, got 16 characters with "
           "unprintable"},
          {R"({"passwordHash": "Test pass 16 ch.", "saltKey": "salt of 17 chars!", "viKey": "vector 16 chars.", "key": "x"})",
           "/key: unknown member"}}) {
    // The same path is written again for every case, so UseSettingsFile must drop what it had
    // loaded even when the path has not changed.
    auto file = scratch.Write("cipher.json", c.text);
    // Stands outside the try: choosing a file does not read it, and errors appear at the first
    // use.
    Cryptography::UseSettingsFile(file);
    try {
      Cryptography::Encrypt("x");
      ADD_FAILURE() << c.text;
    } catch (const engine::LoadError& e) {
      std::string what = e.what();
      // rfind from position 0 tests for a prefix: the message must begin with the file's path.
      EXPECT_EQ(what.rfind(file.string() + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
  Cryptography::UseSettingsFile(scratch.path() / "none.json");
  // The settings are loaded before the shortcut for empty text, so a missing file is reported even
  // when there is nothing to decipher.
  EXPECT_THROW(Cryptography::Decrypt(""), engine::LoadError);
}

TEST_F(CryptographyTest, RunsOnSeveralThreadsAtOnce) {
  // Sized before the threads start and never resized, so each thread writes its own element
  // without a lock; the results are read after all have been joined.
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] {
      results[i] = Cryptography::Decrypt(Cryptography::Encrypt("record " + std::to_string(i)));
    });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], "record " + std::to_string(i));
}

}  // namespace
