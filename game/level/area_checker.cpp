/*
 * Turns pointer events over the object into the shared TouchInArea flag, which Start and the
 * pointer's exit clear, and answers a press with a blink.
 */
#include "game/level/area_checker.hpp"

#include <functional>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/level/sprite_fade.hpp"
#include "game/state/static_data.hpp"

namespace game {

void AreaChecker::Start() {
  StaticData::TouchInArea = 0;
}

void AreaChecker::Update() {
  ShowItToMe = StaticData::TouchInArea;
}

void AreaChecker::OnPointerOver() {
  // While the game is paused or the level completed, the flag keeps its last value.
  if (!StaticData::LevelCompleted && engine::Time::timeScale() == 1.0f) {
    StaticData::TouchInArea = 1;
    if (engine::Input::GetMouseButtonDown(0)) Flash();
  }
}

void AreaChecker::Flash() {
  if (auto* audio = framework::ZoAudio::instance()) audio->Play(kBlockedSound);
  SpriteFade& fade = FadeOf(*sceneObject());
  auto blink = [&fade](std::function<void()> then) {
    fade.FadeTo(kBlinkLevel, kBlinkSeconds, [&fade, then] { fade.FadeTo(1, kBlinkSeconds, then); });
  };
  fade.Set(1);
  // The second blink is the first one's continuation: 1 to 0 to 1, twice, 4 x 0.08 = 0.32 seconds.
  blink([blink] { blink({}); });
}

void AreaChecker::OnPointerExit() {
  StaticData::TouchInArea = 0;
}

}  // namespace game
