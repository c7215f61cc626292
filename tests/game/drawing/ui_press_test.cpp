// A press on a button belongs to the UI: the scripted pointer clicks it, its bound method
// runs, and neither game input nor the drawing manager sees the press.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using game::DrawingManager;
using game::EventManager;

namespace {

int clicks = 0;
int gamePresses = 0;

class ClickProbe : public Component {
  SCRIBBALL_TYPE(ClickProbe)
 public:
  static void Describe(TypeBuilder<ClickProbe>& t) { t.Method("Count", &ClickProbe::Count); }
  void Count(int by) { clicks += by; }
  void Update() override {
    if (Input::GetMouseButtonDown(0)) ++gamePresses;
  }
};

}  // namespace

TEST(UiPressTest, AButtonPressIsTheUisAndStartsNoStroke) {
  RegisterType<ClickProbe>();
  EventManager::ResetForTests();
  game::GameManager::ResetForTests();
  game::StaticData::ResetForTests();
  DrawingManager::ResetForTests();
  clicks = gamePresses = 0;
  testing_support::ScratchAssets assets;
  // A wide button across the middle of the screen, and the drawing loop under it.
  assets.Write("scenes/Press.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Probe", "components": [{"type": "ClickProbe"}]},
    {"prefab": "MousePointer"},
    {"prefab": "DrawingManager"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Big", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
         "sizeDelta": [900, 400]},
        {"type": "Image", "sprite": "rounded_box", "color": "#27B36A"},
        {"type": "Button", "onClick": [{"target": "Probe", "component": "ClickProbe", "method": "Count", "argument": 3}]}]}]}
  ]})");
  testing_support::Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Press"), "");
  h.Step();
  EventManager::StartLevel();

  ScriptedInput& pointer = *Input::script();
  pointer.PressAt({0, 0});  // the middle of the button
  pointer.DragTo({0.5f, 0.2f}, 10);
  pointer.ReleaseAt({0.5f, 0.2f});
  h.Step(14);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(gamePresses, 0);
  auto* dm = h->FindObjectOfType<DrawingManager>();
  EXPECT_FALSE(dm->firstDown);
  EXPECT_EQ(DrawingManager::cloneNumber, 0);

  // The same stroke off the button is the game's.
  pointer.PressAt({-1.5f, -3});
  pointer.DragTo({0, -3}, 20);
  pointer.Release();
  h.Step(24);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(gamePresses, 1);
  EXPECT_EQ(DrawingManager::cloneNumber, 1);
  EventManager::ResetForTests();
}
