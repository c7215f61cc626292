// The editor scene driven through its controls and the pointer: placing from the palette,
// dragging on the grid (free with Shift), the turn and size handles, undo and redo, the
// selection's fields and links; the level shown is drawing only, so nothing in it moves.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/input/input_system.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/editor/level_store.hpp"
#include "tests/game/screens/screen_scene.hpp"

using engine::Vector2;
using game::EditorPanel;
using game::LevelDocument;

namespace {

const std::string C = "Editor Canvas/";

class EditorSceneTest : public screen_tests::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::ifstream in(testing_support::SourceAssets() / "scenes" / "EditorScene.json");
    std::stringstream text;
    text << in.rdbuf();
    assets.Write("scenes/EditorScene.json", text.str());
    Open("EditorScene");
    panel = rt().FindObjectOfType<EditorPanel>();
    ASSERT_NE(panel, nullptr);
  }
  const LevelDocument& doc() { return panel->editor().doc(); }
  engine::ScriptedInput& pointer() { return *engine::Input::script(); }
  // A tap on the field at a world point.
  void Tap(Vector2 at) {
    pointer().PressAt(at);
    pointer().Release();
    Step(3);
  }
  void Drag(Vector2 from, Vector2 to, bool shift = false) {
    pointer().PressAt(from);
    for (int i = 1; i <= 6; ++i) {
      engine::ScriptedFrame f;
      f.held = true;
      f.inWorld = true;
      f.point = from + (to - from) * (static_cast<float>(i) / 6);
      if (shift) f.keys = {engine::KeyCode::SHIFT};
      pointer().Add(f);
    }
    pointer().ReleaseAt(to);
    Step(10);
  }
  std::string Last() { return doc().Elements().back(); }

  EditorPanel* panel = nullptr;
};

TEST_F(EditorSceneTest, ANewLevelShowsItsBallAndGoalAsDrawingsThatStayStill) {
  EXPECT_EQ(doc().Elements().size(), 2u);
  EXPECT_EQ(panel->view().shown(), 2u);
  engine::SceneObject* view = Find("Level View");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetComponentsInChildren<engine::Rigidbody2D>(true).empty());
  EXPECT_TRUE(view->GetComponentsInChildren<engine::Collider2D>(true).empty());
  EXPECT_FALSE(view->GetComponentsInChildren<engine::SpriteRenderer>().empty());
  engine::SceneObject* ball = Find("Level View/Ball 1");
  ASSERT_NE(ball, nullptr);
  const engine::Vector3 at = ball->transform()->position();
  Seconds(1);
  EXPECT_EQ(ball->transform()->position().y, at.y);
}

TEST_F(EditorSceneTest, APaletteItemAndATapPlaceOnTheGridAndADragMovesOnIt) {
  Click(C + "Bottom/Palette/wall");
  EXPECT_EQ(panel->armed(), "wall");
  Tap({0.52f, 0.33f});
  ASSERT_EQ(doc().Elements().size(), 3u);
  const std::string wall = Last();
  EXPECT_EQ(panel->editor().selected(), wall);
  EXPECT_FLOAT_EQ(doc().ShapeOf(wall).position.x, 0.5f);
  EXPECT_FLOAT_EQ(doc().ShapeOf(wall).position.y, 0.35f);
  EXPECT_NE(Find("Level View/" + wall), nullptr);
  EXPECT_EQ(panel->status(), "Placed " + wall);
  // Another element chosen, the message about the wall goes.
  Tap(doc().ShapeOf(doc().Elements().front()).position);
  EXPECT_NE(panel->editor().selected(), wall);
  EXPECT_EQ(panel->status(), "");

  Drag({0.5f, 0.35f}, {1.013f, -0.61f});
  EXPECT_NEAR(doc().ShapeOf(wall).position.x, 1.0f, 1e-4f);
  EXPECT_NEAR(doc().ShapeOf(wall).position.y, -0.6f, 1e-4f);
  Drag({1.0f, -0.6f}, {1.513f, -1.11f}, true);  // Shift: off the grid
  EXPECT_NEAR(doc().ShapeOf(wall).position.x, 1.513f, 1e-3f);
  EXPECT_NEAR(doc().ShapeOf(wall).position.y, -1.11f, 1e-3f);

  // Each drag is one step back; the placement another.
  Click(C + "TopBar/Undo");
  EXPECT_NEAR(doc().ShapeOf(wall).position.x, 1.0f, 1e-4f);
  Click(C + "TopBar/Undo");
  Click(C + "TopBar/Undo");
  EXPECT_EQ(doc().Elements().size(), 2u);
  EXPECT_EQ(Find("Level View/" + wall), nullptr);
  Click(C + "TopBar/Redo");
  EXPECT_EQ(doc().Elements().size(), 3u);
}

TEST_F(EditorSceneTest, TheHandlesTurnAndResizeTheSelection) {
  panel->ArmPlacing("wall");
  Tap({0, 0});
  const std::string wall = Last();
  game::ElementShape shape = doc().ShapeOf(wall);
  // The turn handle sits above the middle; dragged to the left it turns a quarter.
  Drag(game::LevelView::RotateHandle(shape), {-1.5f, 0.02f});
  EXPECT_NEAR(doc().ShapeOf(wall).rotation, 90, 1e-3f);
  Click(C + "TopBar/Undo");
  EXPECT_EQ(doc().ShapeOf(wall).rotation, 0);

  const Vector2 handle =
      game::LevelView::ResizeHandle(doc().ShapeOf(wall), game::ElementSizing::AREA);
  Drag(handle, handle + Vector2{0.5f, 0.2f});
  EXPECT_NEAR(doc().ShapeOf(wall).size.x, 2.6f, 1e-3f);
  EXPECT_NEAR(doc().ShapeOf(wall).size.y, 0.65f, 1e-3f);
  // The wheel turns the selection, with Shift it resizes it.
  panel->Wheel(2, false);
  EXPECT_NEAR(doc().ShapeOf(wall).rotation, 10, 1e-3f);
  Step(2);
  EXPECT_EQ(TextOf(C + "Bottom/Fields/Turn/Value"), "10\u00b0");  // in degrees, said so
}

TEST_F(EditorSceneTest, TwoFingersPinchAndTwistTheSelectionInOneStep) {
  panel->ArmPlacing("wall");
  Tap({0, 1});
  const std::string wall = Last();
  const float length = doc().ShapeOf(wall).size.x;
  engine::Camera* camera = engine::Camera::main();
  const engine::Vector3 at = camera->WorldToScreenPoint({0, 1, 0});
  engine::InputSystem* input = engine::Input::system();
  pointer().PressAt({0, 1});
  pointer().Hold(4);
  Step(1);
  input->InjectOtherPointer(1, true, {at.x + 60, at.y});
  Step(1);
  input->InjectOtherPointer(1, true, {at.x, at.y + 120});  // twice as far, a quarter turn
  Step(1);
  input->InjectOtherPointer(1, false, {at.x, at.y + 120});
  pointer().Release();
  Step(3);
  EXPECT_NEAR(doc().ShapeOf(wall).size.x, length * 2, 1e-3f);
  EXPECT_NEAR(doc().ShapeOf(wall).rotation, 90, 1e-3f);
  Click(C + "TopBar/Undo");
  EXPECT_NEAR(doc().ShapeOf(wall).size.x, length, 1e-4f);
  EXPECT_EQ(doc().ShapeOf(wall).rotation, 0);
}

TEST_F(EditorSceneTest, TheSelectionPanelSetsFieldsAndLinksByTappingTheOtherElement) {
  panel->ArmPlacing("mover");
  Tap({0, 1});
  const std::string mover = Last();
  const float speed = doc().PathOf(mover).speed;
  Click(C + "Bottom/Fields/Speed/More");
  EXPECT_FLOAT_EQ(doc().PathOf(mover).speed, speed + 0.25f);
  Click(C + "Bottom/Fields/Variant");
  EXPECT_EQ(doc().PrefabOf(mover), "VerticalMover");

  panel->ArmPlacing("door");
  Tap({1.2f, 2});  // above the panel, which covers the lower field while it shows
  const std::string door = Last();
  panel->ArmPlacing("key");
  Tap({-1.5f, 0});
  const std::string key = Last();
  Click(C + "Bottom/Fields/Link");
  EXPECT_TRUE(panel->linking());
  Tap(doc().ShapeOf(door).position + Vector2{0.5f, 0});
  EXPECT_EQ(doc().DoorsOf(key), std::vector<std::string>{door});
  EXPECT_EQ(panel->editor().selected(), key);
  // Each of the key's doors has its own row: this one it closes.
  Click(C + "Bottom/Fields/Goal " + door);
  EXPECT_TRUE(doc().KeyClosesDoor(key, door));
  EXPECT_EQ(TextOf(C + "Bottom/Fields/Goal " + door + "/Label"), door + ": Closes");

  Click(C + "Bottom/Selection/Delete");
  EXPECT_FALSE(doc().Has(key));
  Tap(doc().ShapeOf(door).position + Vector2{0.5f, 0});
  Click(C + "Bottom/Fields/DoorStart/Less");  // folded: shorter at the start than when closed
  EXPECT_FLOAT_EQ(doc().DoorStartLengthOf(door), 0.75f);
  EXPECT_FLOAT_EQ(doc().DoorLengthOf(door), 1);
  // A trigger works on every trigger wall: no link, but the count and why.
  panel->ArmPlacing("shyWall");
  Tap({-1, 2.5f});
  panel->ArmPlacing("shyWall");
  Tap({1, 3});
  panel->ArmPlacing("trigger");
  Tap({-2, 1.5f});
  EXPECT_EQ(TextOf(C + "Bottom/Fields/Works/Label"), "Walls: 2");
  Click(C + "Bottom/Fields/Works");
  EXPECT_EQ(panel->status(), "Every trigger shows or hides every trigger wall.");

  Click(C + "Bottom/Selection/Done");
  Click(C + "TopBar/Level");
  Click(C + "Bottom/Fields/Countdown/Less");
  EXPECT_EQ(doc().countdownSeconds(), 29);
  // In seconds, as the star thresholds beside it are.
  EXPECT_EQ(TextOf(C + "Bottom/Fields/Countdown/Value"), "29 s");
}

TEST_F(EditorSceneTest, BackAsksBeforeLeavingUnsavedChanges) {
  int left = 0;
  struct Kept {
    std::function<void()> leave = EditorPanel::leave;
    ~Kept() { EditorPanel::leave = leave; }
  } kept;
  EditorPanel::leave = [&] { ++left; };
  const std::string Q = C + "Unsaved/Panel/";
  auto stored = [] { return game::LevelStore::Current().List().size(); };

  panel->ArmPlacing("wall");
  Tap({0, 1});
  Click(C + "TopBar/Back");
  ASSERT_TRUE(Shown(C + "Unsaved"));
  Tap({0, -1});  // the field under the question takes nothing
  EXPECT_EQ(doc().Elements().size(), 3u);
  EXPECT_TRUE(Shown(C + "Unsaved"));
  Click(Q + "Cancel");
  EXPECT_FALSE(Shown(C + "Unsaved"));
  EXPECT_EQ(left, 0);
  EXPECT_EQ(doc().Elements().size(), 3u);

  Click(C + "TopBar/Back");
  Click(Q + "Discard");
  EXPECT_EQ(left, 1);
  EXPECT_EQ(stored(), 0u) << "discarded, nothing written";

  EditorPanel::OpenSession("");
  Open("EditorScene");
  panel = rt().FindObjectOfType<EditorPanel>();
  panel->ArmPlacing("ball");
  Tap({0, 1});
  Click(C + "TopBar/Back");
  Click(Q + "Save");
  EXPECT_EQ(left, 2);
  ASSERT_EQ(stored(), 1u);

  // Nothing changed since the save: Back leaves at once.
  EditorPanel::OpenSession(game::LevelStore::Current().List()[0].name);
  Open("EditorScene");
  panel = rt().FindObjectOfType<EditorPanel>();
  Click(C + "TopBar/Back");
  EXPECT_FALSE(Shown(C + "Unsaved"));
  EXPECT_EQ(left, 3);
}

}  // namespace
