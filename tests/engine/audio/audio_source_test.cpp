// Audio sources on the headless audio system: what was played, stopped and muted, as
// the recording shows it, and how long sounds run.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "tests/engine/audio/sound_files.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Each test gets a new fixture, and with it a new runtime and an empty recording. The clips are
// made in code with just a name and a length, and the frame counts in the tests are worked out
// from those lengths at 60 frames a second.
class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource* Source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr,
                      bool loop = false) {
    // The clip is set after AddComponent, when the component has already woken without one.
    // Nothing plays on creation that way, and a test's first Play is the first recorded call.
    auto* s = h.Create(name)->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->loop = loop;
    return s;
  }
  // Returned by reference, so each use sees the calls recorded up to that moment.
  HeadlessAudio& Record() { return *AudioSystem::Of(h.runtime()).headless(); }
  std::vector<AudioAction> Actions() {
    std::vector<AudioAction> out;
    for (auto& c : Record().calls()) out.push_back(c.action);
    return out;
  }

  Harness h;
  std::shared_ptr<AudioClip> music = AudioClip::Create("music", 2.0);
  std::shared_ptr<AudioClip> success = AudioClip::Create("success", 0.5);
  std::shared_ptr<AudioClip> failed = AudioClip::Create("failed", 0.25);
};

}  // namespace

TEST_F(AudioSourceTest, PlayAndStopAreRecordedWithSourceClipAndTime) {
  AudioSource* s = Source("Speaker", success);
  h.Step(3);
  s->Play();
  // This must stop the test on failure, since the next line indexes the list. The reference taken
  // there is read before Stop adds another call.
  ASSERT_EQ(Record().calls().size(), 1u);
  const AudioCall& play = Record().calls()[0];
  EXPECT_EQ(play.action, AudioAction::PLAY);
  EXPECT_EQ(play.source, "Speaker");
  EXPECT_EQ(play.sourceId, s->GetInstanceID());
  EXPECT_EQ(play.clip, "success");
  EXPECT_EQ(play.frame, 3u);
  EXPECT_NEAR(play.time, 3.0 / 60.0, 1e-6);
  EXPECT_FLOAT_EQ(play.volume, 1.0f);
  EXPECT_TRUE(s->isPlaying());

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Actions(), (std::vector<AudioAction>{AudioAction::PLAY, AudioAction::STOP}));
  // A stop applies to the source as a whole, so it names no clip.
  EXPECT_EQ(Record().calls()[1].clip, "");
}

TEST_F(AudioSourceTest, AClipEndsAfterItsLengthUnlessItLoops) {
  AudioSource* once = Source("Once", success);
  AudioSource* looping = Source("Loop", failed, true);
  once->Play();
  looping->Play();
  h.Step(29);  // 29/60 s < 0.5 s
  EXPECT_TRUE(once->isPlaying());
  h.Step(1);
  // Frame 30 is exactly 0.5 s, so a sound has ended once its time reaches its length, not one
  // frame later.
  EXPECT_FALSE(once->isPlaying());
  h.Step(600);
  EXPECT_TRUE(looping->isPlaying());  // far past its 0.25 s
  // Ended sounds leave the list, and the one left is the loop, now 40 rounds of 0.25 s further on.
  EXPECT_EQ(AudioSystem::Of(h.runtime()).sounds().size(), 1u);
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
  EXPECT_TRUE(AudioSystem::Of(h.runtime()).sounds().empty());
}

TEST_F(AudioSourceTest, SoundsRunOnUnscaledTime) {
  AudioSource* s = Source("Speaker", success);
  h->SetTimeScale(0);
  s->Play();
  // 31 frames are about 0.517 s of real time. On scaled time the clock would stand at 0 and the
  // sound would never end.
  h.Step(31);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheLoopingClipAndStopStopsAll) {
  AudioSource* s = Source("Speaker", music, true);
  s->Play();
  s->PlayOneShot(success);
  s->PlayOneShot(success);  // the same clip twice overlaps
  EXPECT_EQ(Record().Played(), (std::vector<std::string>{"music", "success", "success"}));
  EXPECT_EQ(AudioSystem::Of(h.runtime()).sounds().size(), 3u);
  EXPECT_TRUE(Record().calls()[0].loop);
  // One-shots do not take over the loop flag of their source; otherwise they would never end.
  EXPECT_FALSE(Record().calls()[1].loop);
  EXPECT_EQ(Record().calls()[1].action, AudioAction::PLAY_ONE_SHOT);

  // Play restarts the clip only; the one-shots go on.
  h.Step(10);
  s->Play();
  // Still 3 and not 4: the new music sound replaces the old one.
  EXPECT_EQ(AudioSystem::Of(h.runtime()).sounds().size(), 3u);
  // The one-shots end after their length; the loop does not.
  h.Step(30);
  // 40 frames, about 0.67 s, have passed since the one-shots began, more than their 0.5 s.
  EXPECT_EQ(AudioSystem::Of(h.runtime()).sounds().size(), 1u);
  EXPECT_TRUE(s->isPlaying());

  s->PlayOneShot(failed);
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(AudioSystem::Of(h.runtime()).sounds().empty());

  s->PlayOneShot(nullptr);
  EXPECT_TRUE(Log::Contains("PlayOneShot was called without a clip"));
  // The refused call leaves no trace in the recording, so the last entry is still the earlier
  // stop.
  EXPECT_EQ(Record().calls().back().action, AudioAction::STOP);
}

TEST_F(AudioSourceTest, MutedSoundsRunSilently) {
  AudioSource* s = Source("Speaker", music, true);
  s->volume = 0.8f;
  s->mute = true;
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(Record().calls().back().volume, 0.0f);
  // A recorded call keeps the volume the sound started with. The handle is needed to ask for the
  // volume it has now.
  int handle = AudioSystem::Of(h.runtime()).sounds().front()->handle;
  EXPECT_FLOAT_EQ(Record().VolumeOf(handle), 0.0f);

  // Unmuting takes effect at the end of the frame.
  s->mute = false;
  h.Step();
  EXPECT_FLOAT_EQ(Record().VolumeOf(handle), 0.8f);

  // Muting the whole game silences every source, playing or new.
  AudioSystem::Of(h.runtime()).SetMuted(true);
  AudioSource* other = Source("Other", success);
  other->PlayOneShot(success, 0.5f);
  // The game-wide mute applies at the start of a new sound, before any frame has run; the sound
  // already playing follows with the next step.
  EXPECT_FLOAT_EQ(Record().calls().back().volume, 0.0f);
  h.Step();
  EXPECT_FLOAT_EQ(Record().VolumeOf(handle), 0.0f);
  EXPECT_TRUE(s->isPlaying());
  AudioSystem::Of(h.runtime()).SetMuted(false);
  other->PlayOneShot(success, 0.5f);
  // The source's own volume is 1, so the one-shot's 0.5 is what comes out.
  EXPECT_FLOAT_EQ(Record().calls().back().volume, 0.5f);
}

TEST_F(AudioSourceTest, PlayOnCreationDisablingAndDestroying) {
  ScratchAssets assets;
  assets.Write("resources/audio/tick.wav", sound_files::Wav(0.2));
  assets.Write("scenes/Sound.json", R"({"objects": [
    {"name": "Auto", "components": [{"type": "AudioSource", "clip": "tick", "loop": true}]},
    {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "tick", "playOnAwake": false}]}]})");
  Harness sh(assets.path());
  ASSERT_EQ(sh.LoadScene("Sound"), "");
  // The scene runs in its own harness beside the fixture's, so the recording must come from this
  // one and not from Record().
  HeadlessAudio& record = *AudioSystem::Of(sh.runtime()).headless();
  // Both sources name the same clip; just the one without playOnAwake set to false starts by
  // itself.
  ASSERT_EQ(record.calls().size(), 1u);
  EXPECT_EQ(record.calls()[0].source, "Auto");
  auto* autoSource = sh->Find("Auto")->GetComponent<AudioSource>();
  auto* quiet = sh->Find("Quiet")->GetComponent<AudioSource>();
  EXPECT_TRUE(autoSource->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());

  // Disabling stops the sound; enabling again plays it on creation once more.
  autoSource->SetEnabled(false);
  EXPECT_FALSE(autoSource->isPlaying());
  EXPECT_EQ(record.calls().back().action, AudioAction::STOP);
  autoSource->Play();  // a disabled source plays nothing
  EXPECT_TRUE(Log::Contains("cannot play a disabled audio source on \"Auto\""));
  EXPECT_FALSE(autoSource->isPlaying());
  autoSource->SetEnabled(true);
  EXPECT_TRUE(autoSource->isPlaying());

  // Destroying the object stops its sounds; a source that survives scene loads plays on.
  quiet->Play();
  sh->DontDestroyOnLoad(sh->Find("Quiet"));
  sh->LoadScene("Sound");
  // The load requested through the runtime waits for the next frame, so the calls recorded from
  // this index on belong to the scene change.
  size_t before = record.calls().size();
  sh.Step();
  // The old Auto stops first in that frame. After the step autoSource points at a destroyed
  // component and must not be used.
  EXPECT_EQ(record.calls()[before].action, AudioAction::STOP);
  EXPECT_EQ(record.calls()[before].source, "Auto");
  // Its 0.2 s are not over after one frame, so it would have gone quiet here just by being
  // stopped.
  EXPECT_TRUE(quiet->isPlaying());
}
