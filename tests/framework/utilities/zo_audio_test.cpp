// The sound-effect player with the shipped "success" and "failed" effects and the
// headless audio recorder: list order, exact names, mute, duplicates, overlapping
// plays and the shared source surviving scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "tests/support/harness.hpp"

using engine::AudioSystem;
using framework::ZoAudio;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

class ZoAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZoAudio::ResetClassStateForTests();
    assets.Write("scenes/A.json",
                 R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
    assets.Write("scenes/B.json", R"({"objects": [{"name": "Other"}]})");
    h = std::make_unique<Harness>(assets.path());
    ASSERT_EQ(h->LoadScene("A"), "");
  }
  void TearDown() override {
    h.reset();
    ZoAudio::ResetClassStateForTests();
  }
  std::vector<std::string> Played() { return AudioSystem::Of(h->runtime()).headless()->Played(); }
  size_t Running() { return AudioSystem::Of(h->runtime()).sounds().size(); }

  ScratchAssets assets;
  std::unique_ptr<Harness> h;
};

TEST_F(ZoAudioTest, PlaysTheFirstLoadedClipOfExactlyThatName) {
  ZoAudio* audio = ZoAudio::instance();
  audio->Play("success");  // nothing loaded yet
  EXPECT_TRUE(Played().empty());

  audio->Load({"failed", "success", "nothing-of-that-name"});
  ASSERT_EQ(audio->audioList.size(), 3u);
  EXPECT_EQ(audio->audioList[0]->name, "failed");
  EXPECT_EQ(audio->audioList[1]->name, "success");
  EXPECT_EQ(audio->audioList[2], nullptr);  // kept, never playable
  EXPECT_GT(audio->audioList[1]->length(), 0.3);

  struct Case {
    const char* name;
    std::vector<std::string> played;
  };
  const Case cases[] = {
      {"success", {"success"}},
      {"failed", {"failed"}},
      {"Success", {}},
      {"succes", {}},
      {"", {}},
      {"nothing-of-that-name", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSystem::Of(h->runtime()).headless()->Clear();
    audio->Play(c.name);
    EXPECT_EQ(Played(), c.played);
  }
}

TEST_F(ZoAudioTest, MuteSilencesPlayRequestsUntilCleared) {
  ZoAudio* audio = ZoAudio::instance();
  audio->Load({"success"});
  audio->mute = true;
  audio->Play("success");
  EXPECT_TRUE(Played().empty());
  audio->mute = false;
  audio->Play("success");
  EXPECT_EQ(Played(), std::vector<std::string>{"success"});
}

TEST_F(ZoAudioTest, QuickPlaysOverlapAndLoadingTwiceKeepsBothEntries) {
  ZoAudio* audio = ZoAudio::instance();
  audio->Load({"failed", "success"});
  audio->Load({"failed", "success"});
  ASSERT_EQ(audio->audioList.size(), 4u);
  EXPECT_EQ(audio->audioList[2]->name, "failed");
  audio->Play("success");
  audio->Play("success");
  // One call per request (the first equal entry is taken), both sounding at once.
  EXPECT_EQ(Played(), (std::vector<std::string>{"success", "success"}));
  EXPECT_EQ(Running(), 2u);
  // A one-shot on a source that does not loop or start by itself.
  EXPECT_FALSE(audio->audioSrc()->loop);
  EXPECT_FALSE(audio->audioSrc()->playOnAwake);
}

TEST_F(ZoAudioTest, TheSharedSourceAndTheClipsOutliveSceneLoads) {
  ZoAudio* audio = ZoAudio::instance();
  engine::Ref<engine::SceneObject> playerObject(audio->sceneObject());
  audio->Load({"success"});
  engine::AudioSource* source = audio->audioSrc();
  audio->Play("success");
  ASSERT_EQ(h->LoadScene("B"), "");
  h->Step();
  EXPECT_FALSE(playerObject.alive());  // the player's own object went with scene A
  EXPECT_FALSE(source->sceneObject()->IsDestroyed());
  EXPECT_EQ(Running(), 1u);               // the sound started before the load goes on
  EXPECT_EQ(ZoAudio::instance(), audio);  // the same player, with its clips
  EXPECT_EQ(audio->audioSrc(), source);
  audio->Play("success");
  EXPECT_EQ(Played(), (std::vector<std::string>{"success", "success"}));
}

}  // namespace
