// Sound clips: the length read from WAV and Ogg Vorbis files, damaged files refused
// with a clear line, clips found by name from the resources and from scene fields.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/engine/audio/sound_files.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using namespace sound_files;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Sample bytes hold NUL characters, so the length comes from bytes.size() and not from a
// terminator. The outcome has two parts: the return value says whether the file was accepted, and
// error carries the reason when it was not.
bool ReadWav(const std::string& bytes, ClipInfo& info, std::string& error) {
  return ClipReader::ReadWav(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), info,
                             error);
}
bool ReadOgg(const std::string& bytes, ClipInfo& info, std::string& error) {
  return ClipReader::ReadOggVorbis(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                   info, error);
}

}  // namespace

TEST(ClipReaderTest, WavLengthComesFromTheDataChunk) {
  struct Case {
    const char* what;
    std::string bytes;
    double length;
    int channels;
  };
  // One second at 22050 Hz in two 16-bit channels is 22050 frames of 4 bytes, 88200 bytes of data.
  // Counting samples instead of frames would double the length.
  WavShape stereo;
  stereo.channels = 2;
  stereo.rate = 22050;
  // The extra chunk declares 3 bytes but fills 4, since RIFF chunks are padded to an even size. A
  // reader that skips just the declared 3 lands on the padding byte and misses the format chunk.
  WavShape padded;
  padded.extraChunkFirst = true;
  // The 0.75 s at 8000 Hz are 12000 bytes of data. Going by the declared 1000000 bytes would give
  // 62.5 s.
  WavShape truncated;
  truncated.declaredData = 1000000;  // more than is there: play what is there
  std::vector<Case> cases{
      {"mono", Wav(0.5), 0.5, 1},
      {"stereo", Wav(1.0, stereo), 1.0, 2},
      {"odd chunk before the format", Wav(0.25, padded), 0.25, 1},
      {"cut short", Wav(0.75, truncated), 0.75, 1},
  };
  for (auto& c : cases) {
    ClipInfo info;
    std::string error;
    ASSERT_TRUE(ReadWav(c.bytes, info, error)) << c.what << ": " << error;
    EXPECT_NEAR(info.length, c.length, 1e-6) << c.what;
    EXPECT_EQ(info.channels, c.channels) << c.what;
  }
}

TEST(ClipReaderTest, DamagedWavFilesAreRefusedWithAReason) {
  WavShape early;
  early.dataBeforeFormat = true;
  // Mono 16-bit frames take 2 bytes. Wav also sizes its data with the 3 given here, so the one
  // contradiction is between the alignment and the channels and bits.
  WavShape badAlign;
  badAlign.blockAlign = 3;
  // A rate of 0 leaves no frames, and a length in seconds cannot be worked out from it.
  WavShape noRate;
  noRate.rate = 0;
  // The cuts below follow this file's layout: bytes 0-11 are the RIFF header, 12-35 the format
  // chunk (8 of header, 16 of content), and the data chunk starts at 36. Cutting at 24 therefore
  // keeps 4 of the 16 format bytes, and cutting at 36 keeps the whole format but no data.
  std::string good = Wav(0.1);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  std::vector<Case> cases{
      {"empty", "", "not a RIFF/WAVE file"},
      {"another format", "RIFF\x04\0\0\0AVI ", "not a RIFF/WAVE file"},
      {"header only", good.substr(0, 12), "no format chunk"},
      {"format cut", good.substr(0, 24), "format chunk too short"},
      {"data before format", Wav(0.1, early), "data before its format"},
      {"block alignment", Wav(0.1, badAlign), "block alignment"},
      {"no sample rate", Wav(0.1, noRate), "sample rate"},
      {"no data chunk", good.substr(0, 36), "no data chunk"},
  };
  for (auto& c : cases) {
    ClipInfo info;
    std::string error;
    EXPECT_FALSE(ReadWav(c.bytes, info, error)) << c.what;
    // Just a part of the message is compared, so its wording may grow as long as it still names
    // the reason.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  // A chunk size that points past the end of the file does not read beyond it.
  std::string huge = good.substr(0, 12) + "JUNK" + std::string("\xff\xff\xff\xff", 4);
  ClipInfo info;
  std::string error;
  // The JUNK header ends the file at byte 20 and claims 4294967295 more. Added to a 32-bit offset,
  // that size would wrap around to a position inside the file.
  EXPECT_FALSE(ReadWav(huge, info, error));
}

TEST(ClipReaderTest, OggVorbisLengthComesFromTheLastGranule) {
  ClipInfo info;
  std::string error;
  // The last page carries granule 66150, and 66150 / 44100 is 1.5 s. The header page before the
  // audio has all granule bits set, which in Ogg means no position, so it must not count as a
  // length.
  ASSERT_TRUE(ReadOgg(OggVorbis(44100, 66150), info, error)) << error;
  EXPECT_EQ(info.format, ClipFormat::OGG_VORBIS);
  EXPECT_EQ(info.frequency, 44100);
  EXPECT_EQ(info.channels, 2);
  EXPECT_NEAR(info.length, 1.5, 1e-9);

  std::string good = OggVorbis(44100, 66150);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // Each case breaks one thing. Dropping 10 bytes cuts into the last page's 100-byte payload,
  // while 20 bytes are less than the 27 of a fixed page header. The Opus page is well formed and
  // differs in its payload alone. A granule of 2^62 at 8000 Hz would be about 5.8e14 seconds.
  std::vector<Case> cases{
      {"not ogg", "RIFF....", "not an Ogg file"},
      {"cut inside a page", good.substr(0, good.size() - 10), "cut short"},
      {"cut inside a header", good.substr(0, 20), "not an Ogg file"},
      {"not vorbis", OggPage(0, 7, 0, "OpusHead" + std::string(30, '\0')),
       "not an Ogg Vorbis stream"},
      {"headers only", OggPage(0, 7, 0, VorbisIdentification(44100, 2)), "no audio pages"},
      {"garbage after a page",
       OggPage(0, 7, 0, VorbisIdentification(44100, 2)) + "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
       "damaged Ogg page"},
      {"impossible length",
       OggPage(0, 7, 0, VorbisIdentification(8000, 1)) + OggPage(1ull << 62, 7, 1, "a"),
       "longer than a day"},
  };
  for (auto& c : cases) {
    ClipInfo i;
    std::string e;
    EXPECT_FALSE(ReadOgg(c.bytes, i, e)) << c.what;
    EXPECT_NE(e.find(c.reason), std::string::npos) << c.what << ": " << e;
  }
}

TEST(AudioClipTest, ClipsLoadByNameFromTheAudioFolder) {
  ScratchAssets assets;
  assets.Write("resources/audio/success.wav", Wav(0.5));
  assets.Write("resources/audio/tune.ogg", OggVorbis(22050, 22050 * 3));
  assets.Write("resources/audio/broken.wav", "RIFF\x04\0\0\0junk");
  Harness h(assets.path());
  auto& res = h->resources();

  // The name has neither folder nor extension, so the same call finds a .wav here and an .ogg
  // below.
  auto success = res.Load<AudioClip>("success");
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->name, "success");
  EXPECT_NEAR(success->length(), 0.5, 1e-6);
  EXPECT_EQ(res.Load<AudioClip>("success"), success);  // loaded once, shared
  auto tune = res.Load<AudioClip>("tune");
  ASSERT_NE(tune, nullptr);
  EXPECT_NEAR(tune->length(), 3.0, 1e-9);

  EXPECT_EQ(res.Load<AudioClip>("Success"), nullptr);  // names are exact
  // This path leads back to a file that exists, so the null shows that the name itself is turned
  // down.
  EXPECT_EQ(res.Load<AudioClip>("../audio/success"), nullptr);
  // An unknown name gives null without an error in the log. This has to be checked before the
  // broken file is loaded, because that does log one.
  EXPECT_TRUE(Log::Texts(LogLevel::ERROR).empty());

  // The caller gets the same null as for an unknown name; the log line is what tells a damaged
  // file from an absent one.
  EXPECT_EQ(res.Load<AudioClip>("broken"), nullptr);
  EXPECT_TRUE(Log::Contains("assets/resources/audio/broken.wav: not a RIFF/WAVE file"));
}

TEST(AudioClipTest, SceneFieldsNameClips) {
  ScratchAssets assets;
  assets.Write("resources/audio/tick.wav", Wav(0.2));
  assets.Write("scenes/Sound.json", R"({"objects": [{"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "tick", "loop": true, "playOnAwake": false, "volume": 0.5}]}]})");
  assets.Write("scenes/Missing.json", R"({"objects": [{"name": "Speaker", "components": [
    {"type": "AudioSource", "clip": "nope"}]}]})");
  Harness h(assets.path());
  // LoadScene returns the error text, so an empty string means success.
  ASSERT_EQ(h.LoadScene("Sound"), "");
  auto* source = h->Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  ASSERT_NE(source->clip, nullptr);
  EXPECT_EQ(source->clip->name, "tick");
  EXPECT_TRUE(source->loop);
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  // The path in the message counts from 0: first object, first component, its clip field. Unlike a
  // Load by name, an unknown clip in a scene makes the load fail.
  EXPECT_EQ(h.LoadScene("Missing"),
            "assets/scenes/Missing.json: /objects/0/components/0/clip: no audio clip \"nope\"");
}
