#pragma once
// A fixture for the screens: scratch assets with the shipped prefabs, scenes written as
// JSON, a headless runtime that draws (for screenshots and the canvas layout), clicks
// through the scripted pointer, and the class-wide state reset around every test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/storage/settings_store.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "framework/monetization/zo_monetization.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/check_for_ball.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "game/state/target_score.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/support/ads.hpp"

namespace screen_tests {

using engine::Json;

// Paths of the playing screen's windows and buttons, for Find and clicks.
inline const std::string S = "PlayingScreen/Canvas/";
inline const std::string kDone = S + "LevelCompletedWindow";
inline const std::string kOver = S + "GameOverWindow";
inline const std::string kSkip = S + "TopBar/SkipButton";

inline void ResetState() {
  testing_support::ResetClassState();
  engine::Application::SetLaunchMode("");
}

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetState(); }
  void TearDown() override {
    d.reset();
    ResetState();
  }

  // Writes a scene file into the scratch assets.
  void Write(const std::string& name, const Json& objects) {
    assets.Write("scenes/" + name + ".json", Json{{"objects", objects}}.dump(1));
  }
  // Loads a scene at once (the runtime is made on first use) and runs its first frame.
  void Open(const std::string& name) {
    if (!d) d = std::make_unique<testing_support::DrawnHarness>(assets.path());
    ASSERT_EQ(d->harness.LoadScene(name), "");
    d->Frame();
  }
  engine::Runtime& rt() { return d->runtime(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) d->Frame();
  }
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  engine::SceneObject* Find(const std::string& path) { return rt().Find(path); }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o ? o->GetComponent<engine::Text>()->text : "<none>";
  }

  // Where a UI element is drawn, in units of its canvas (its scale and its parents' taken in).
  engine::Rect Bounds(const std::string& path) {
    engine::SceneObject* o = Find(path);
    auto* ui = rt().GetSystem<engine::UiSystem>();
    if (!o || !ui) return {};
    for (const engine::UiNode& node : ui->Layout()) {
      if (node.object != o) continue;
      const engine::Rect& r = node.rect;
      const engine::Vector2 a = node.canvas->ScreenToCanvas(node.toScreen.Apply({r.x, r.y}));
      const engine::Vector2 b =
          node.canvas->ScreenToCanvas(node.toScreen.Apply({r.x + r.width, r.y + r.height}));
      return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    return {};
  }

  // A click (press and release) on the centre of a UI element through the scripted pointer.
  void Click(const std::string& path) {
    engine::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Rect r = o->GetComponent<engine::RectTransform>()->rect();
    engine::Vector2 at =
        o->GetComponentInParent<engine::Canvas>()->CanvasToScreen().Apply(r.center());
    engine::Input::script()->PressAtScreen(at);
    engine::Input::script()->Release();
    Step(3);  // press, release (the click), and the frame a scene load takes effect
  }

  // The sound effects played (the music's own source left aside).
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (const engine::AudioCall& c : engine::AudioSystem::Of(rt()).headless()->calls())
      if (c.action != engine::AudioAction::STOP && c.source != "SoundController")
        out.push_back(c.clip);
    return out;
  }
  // How often the music was started.
  int MusicStarts() {
    int n = 0;
    for (const engine::AudioCall& c : engine::AudioSystem::Of(rt()).headless()->calls())
      n += c.action == engine::AudioAction::PLAY && c.source == "SoundController";
    return n;
  }
  int Stored(const std::string& key) { return engine::Settings::GetInt(key, -1); }

  testing_support::ScratchAssets assets;
  std::unique_ptr<testing_support::DrawnHarness> d;
};

}  // namespace screen_tests
