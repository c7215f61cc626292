#pragma once
// The background music: one controller for the whole run, on a scene object with the
// music's audio source (clip and looping come from the scene). It survives scene loads,
// so the music goes on from screen to screen; copies in reloaded scenes remove
// themselves at once. The on/off switch is stored under "Music" (missing: on). The
// controller also keeps the effects player silent while the sound-effects switch is off.
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class SoundController : public engine::Component {
  SCRIBBALL_TYPE(SoundController)

 public:
  static void Describe(engine::TypeBuilder<SoundController>& t);

  static engine::Ref<SoundController> instance;

  engine::Ref<engine::AudioSource> audioSource;

  bool IsPlaying() const;
  static bool IsMusicOn();
  static void SetMusicOn(bool on);
  // Stores the music switch and starts or stops the music to match.
  static void SwitchMusic(bool on);
  // The sound-effects switch, stored under "Effects" (missing: on): while it is off the
  // effects player stays silent.
  static bool IsEffectsOn();
  static void SetEffectsOn(bool on);
  // Gives the effects player the stored switch.
  static void ApplyEffects();

  void Play();
  void Stop();

  void Awake() override;

  // A screen or level opened directly (not through the title) makes the controller from
  // its prefab and starts the music, unless it is switched off.
  static void EnsureInstance();

  // Test-only: no controller, as at program start.
  static void ResetForTests() { instance.reset(); }
};

}  // namespace game
