// The SDL2_mixer output, on SDL's dummy audio device (no sound card needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_output.hpp"
#include "tests/engine/audio/sound_files.hpp"
#include "tests/support/harness.hpp"

using namespace engine;

TEST(MixerOutputTest, PlaysStopsAndLoopsAClipFile) {
  // SDL reads this variable when its audio starts, so it must be set before the output is opened.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto mixer = OpenMixerOutput(error);
  if (!mixer) GTEST_SKIP() << "no audio device: " << error;
  testing_support::TempDir dir;
  // Two seconds of sound, so the clip played once is still running when it is checked and ends
  // through Stop, not by itself.
  auto file = dir.Write("beep.wav", sound_files::Wav(2.0));
  auto clip = AudioClip::FromFile(file, "beep.wav");

  int once = mixer->Start(*clip, false, 1.0f);
  int looping = mixer->Start(*clip, true, 0.3f);
  ASSERT_GE(once, 0);
  ASSERT_GE(looping, 0);
  EXPECT_NE(once, looping);
  EXPECT_TRUE(mixer->Playing(once));
  EXPECT_TRUE(mixer->Playing(looping));
  // Volume zero only silences a sound: the loop must still count as playing below.
  mixer->SetVolume(looping, 0.0f);
  mixer->Stop(once);
  EXPECT_FALSE(mixer->Playing(once));
  EXPECT_TRUE(mixer->Playing(looping));
  mixer->Stop(looping);
  EXPECT_FALSE(mixer->Playing(looping));

  // A clip made in code has no file to play: the output says so with -1.
  EXPECT_EQ(mixer->Start(*AudioClip::Create("code", 1.0), false, 1.0f), -1);
}

TEST(MixerOutputTest, OnFirstSoundOpensTheDeviceOnlyWhenASoundStarts) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The checks below mean something only if audio is closed at the start, so an output opened
  // earlier in this process must have shut it down.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  testing_support::TempDir dir;
  auto clip = AudioClip::FromFile(dir.Write("beep.wav", sound_files::Wav(0.5)), "beep.wav");
  {
    // The inner scope destroys the output before the last check, which expects audio to be closed
    // with it.
    auto mixer = MixerOutputOnFirstSound();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "opened before any sound";
    int handle = mixer->Start(*clip, false, 1.0f);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) GTEST_SKIP() << "no audio device";
    EXPECT_GE(handle, 0);
    EXPECT_TRUE(mixer->Playing(handle));
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the device outlived its output";
}
