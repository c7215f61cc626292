/*
 * Keeps one list of sounds for all sources and decides from the unscaled clock when each has
 * ended; the output only makes them heard. Play, PlayOneShot and Stop change the list at once,
 * recording each call with the output. EndOfFrame then passes on volume changes and drops ended
 * sounds. Entries are matched to sources by instance id.
 */
#include "engine/audio/audio_system.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output)
    : output_(output ? std::move(output) : std::make_unique<HeadlessAudio>()) {}

AudioSystem& AudioSystem::Of(Runtime& runtime) {
  if (AudioSystem* found = runtime.GetSystem<AudioSystem>()) return *found;
  return *runtime.AddSystem(std::make_unique<AudioSystem>(std::make_unique<HeadlessAudio>()));
}

AudioSystem* AudioSystem::Find(Runtime& runtime) {
  return runtime.GetSystem<AudioSystem>();
}

double AudioSystem::Now() const {
  Runtime* r = Runtime::Current();
  return r ? r->unscaledTime() : 0;
}

bool AudioSystem::Running(const Sound& s, double now) const {
  if (!s.loop && now >= s.end) return false;
  // A negative handle means the output could not play the clip, so the clock alone decides and the
  // sound still lasts its full length.
  return s.handle < 0 || output_->Playing(s.handle);
}

float AudioSystem::Audible(const AudioSource& source, float volumeScale) const {
  if (muted_ || source.mute) return 0;
  // Each factor is clamped before multiplying: a volume of 2 with a scale of 0.5 gives 0.5, not 1.
  return std::clamp(source.volume, 0.0f, 1.0f) * std::clamp(volumeScale, 0.0f, 1.0f);
}

void AudioSystem::Note(AudioSource& source, AudioAction action, const AudioClip* clip, float volume,
                       bool loop) {
  AudioCall call;
  call.time = Now();
  call.frame = Runtime::Current() ? Runtime::Current()->frameCount() : 0;
  call.source = source.sceneObject() ? source.sceneObject()->name : "";
  call.sourceId = source.GetInstanceID();
  call.clip = clip ? clip->name : "";
  call.action = action;
  call.volume = volume;
  call.loop = loop;
  output_->Record(call);
}

void AudioSystem::Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop,
                        bool oneShot, float volumeScale) {
  float volume = Audible(source, volumeScale);
  // Recorded before the output is asked to start, so the call is noted even when the output
  // returns -1.
  Note(source, oneShot ? AudioAction::PLAY_ONE_SHOT : AudioAction::PLAY, clip.get(), volume, loop);
  double now = Now();
  int handle = output_->Start(*clip, loop, volume);
  // The entry shares ownership of the clip, so it outlives a change of the source's clip field. A
  // 1.5 second clip started at 10.0 ends at 11.5.
  sounds_.push_back({source.GetInstanceID(), Ref<AudioSource>(&source), clip, loop, oneShot,
                     volumeScale, now, now + clip->length(), handle, volume});
}

void AudioSystem::Play(AudioSource& source) {
  uint64_t id = source.GetInstanceID();
  // The entries hold the handles, so the output must be stopped before they are erased.
  for (auto& s : sounds_)
    if (s.sourceId == id && !s.oneShot && s.handle >= 0) output_->Stop(s.handle);
  std::erase_if(sounds_, [&](const Sound& s) { return s.sourceId == id && !s.oneShot; });
  Start(source, source.clip, source.loop, false, 1);
}

void AudioSystem::PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip,
                              float volumeScale) {
  Start(source, clip, false, true, volumeScale);
}

void AudioSystem::Stop(AudioSource& source, bool asked) {
  uint64_t id = source.GetInstanceID();
  double now = Now();
  bool any = false;
  for (auto& s : sounds_)
    if (s.sourceId == id) {
      // Must be read before the output is stopped, because Running may ask the output whether the
      // handle still plays.
      any = any || Running(s, now);
      if (s.handle >= 0) output_->Stop(s.handle);
    }
  std::erase_if(sounds_, [&](const Sound& s) { return s.sourceId == id; });
  if (asked || any) Note(source, AudioAction::STOP, nullptr, 0, false);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  double now = Now();
  uint64_t id = source.GetInstanceID();
  return std::any_of(sounds_.begin(), sounds_.end(),
                     [&](const Sound& s) { return s.sourceId == id && Running(s, now); });
}

// The pointers lead into sounds_ and are good only until the next call that starts, stops or drops
// a sound.
std::vector<const AudioSystem::Sound*> AudioSystem::sounds() const {
  std::vector<const Sound*> out;
  double now = Now();
  for (auto& s : sounds_)
    if (Running(s, now)) out.push_back(&s);
  return out;
}

void AudioSystem::EndOfFrame(Runtime&) {
  if (sounds_.empty()) return;
  double now = Now();
  for (auto& s : sounds_) {
    const AudioSource* source = s.source.get();
    if (!source || !Running(s, now)) continue;
    float volume = Audible(*source, s.volumeScale);
    // Only a changed volume is sent. Muting sends 0 once, and unmuting sends the source's volume
    // again while the clock has run on.
    if (volume != s.applied && s.handle >= 0) output_->SetVolume(s.handle, volume);
    s.applied = volume;
  }
  std::erase_if(sounds_, [&](const Sound& s) {
    if (Running(s, now)) return false;
    // Forget, unlike Stop, lets an output play out the tail of a sound that ended by itself. The
    // predicate runs once per entry, so each handle is forgotten once.
    if (s.handle >= 0) output_->Forget(s.handle);
    return true;
  });
}

}  // namespace engine
