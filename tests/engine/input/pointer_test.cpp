// The primary pointer and keys: scripted and raw sources, one transition per frame,
// screen and world points, presses the UI claims, and pointer-over notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.hpp"
#include "engine/input/pointer_over.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

// What game code saw in one frame: "D" pressed, "H" held, "U" released.
std::string Seen() {
  std::string s;
  if (Input::GetMouseButtonDown(0)) s += "D";
  if (Input::GetMouseButton(0)) s += "H";
  if (Input::GetMouseButtonUp(0)) s += "U";
  return s.empty() ? "-" : s;
}

struct WithCamera {
  Harness h;
  Camera* camera;
  WithCamera() {
    Screen::SetSize(540, 960);
    SceneObject* cam = h.Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->localPosition = {0, 0, -10};
    camera = cam->AddComponent<Camera>();
  }
  std::vector<std::string> Frames(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      h.Step();
      out.push_back(Seen());
    }
    return out;
  }
};

class HoverLog : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerOver() override { log->push_back(sceneObject()->name + ".Over"); }
  void OnPointerExit() override { log->push_back(sceneObject()->name + ".Exit"); }
};

}  // namespace

TEST(PointerTest, ScriptedPressHoldReleaseFramesAndWorldPoints) {
  WithCamera s;
  ScriptedInput& script = *Input::script();
  script.PressAt({1, 2});
  script.Hold(2);
  script.DragTo({3, -1}, 2);
  script.Release();
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"DH"}));
  Vector3 world = s.camera->ScreenToWorldPoint(Input::mousePosition());
  EXPECT_NEAR(world.x, 1.0f, 1e-4f);
  EXPECT_NEAR(world.y, 2.0f, 1e-4f);
  // 540 x 960 pixels show 10 world units of height: 96 pixels per unit around the middle.
  EXPECT_NEAR(Input::mousePosition().x, 270 + 96, 1e-3f);
  EXPECT_EQ(s.Frames(4), (std::vector<std::string>{"H", "H", "H", "H"}));
  world = s.camera->ScreenToWorldPoint(Input::mousePosition());
  EXPECT_NEAR(world.x, 3.0f, 1e-4f);
  EXPECT_NEAR(world.y, -1.0f, 1e-4f);
  EXPECT_EQ(s.Frames(3), (std::vector<std::string>{"U", "-", "-"}));
  // Keys: down one frame, held, up the next.
  script.KeyPress(KeyCode::ESCAPE);
  s.h.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::ESCAPE));
  EXPECT_TRUE(Input::GetKey(KeyCode::ESCAPE));
  s.h.Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::ESCAPE));
  EXPECT_FALSE(Input::GetKey(KeyCode::ESCAPE));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST(PointerTest, RawEventsGiveEveryTransitionItsOwnFrame) {
  WithCamera s;
  InputSystem& in = *Input::system();
  // A click quicker than a frame still shows as a press that was held.
  in.InjectPointerMove({10, 20});
  in.InjectPointerDown({10, 20});
  in.InjectPointerUp({12, 22});
  in.InjectPointerDown({30, 40});
  in.InjectKeyDown(KeyCode::ESCAPE);  // the platform back button arrives as Escape too
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"DH"}));
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 20, 0}));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::ESCAPE));  // queued behind the pointer events
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"U"}));
  EXPECT_EQ(Input::mousePosition(), (Vector3{12, 22, 0}));
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"DH"}));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::ESCAPE));
  in.InjectPointerMove({50, 60});
  in.InjectPointerMove({70, 80});
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"H"}));
  EXPECT_EQ(Input::mousePosition(), (Vector3{70, 80, 0}));
  // A second down while held is no new press.
  in.InjectPointerDown({70, 80});
  EXPECT_EQ(s.Frames(1), (std::vector<std::string>{"H"}));
  in.InjectPointerUp({70, 80});
  EXPECT_EQ(s.Frames(2), (std::vector<std::string>{"U", "-"}));
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(PointerTest, TheLastPressSaysWhetherAFingerMadeItAndTypingShowsAKeyboard) {
  WithCamera s;
  InputSystem& in = *Input::system();
  EXPECT_FALSE(Input::lastPressWasTouch());
  in.InjectPointerDown({10, 20}, true);
  s.Frames(1);
  EXPECT_TRUE(Input::lastPressWasTouch());
  in.InjectPointerUp({10, 20});
  s.Frames(1);
  EXPECT_TRUE(Input::lastPressWasTouch()) << "until the next press";
  in.InjectPointerDown({10, 20});
  s.Frames(1);
  EXPECT_FALSE(Input::lastPressWasTouch());

  in.InjectKeyDown(KeyCode::ESCAPE);  // a phone's back button is no keyboard
  s.Frames(1);
  EXPECT_FALSE(Input::keyboardSeen());
  in.InjectText("a");
  s.Frames(1);
  EXPECT_TRUE(Input::keyboardSeen());
}

TEST(PointerTest, PressClaimedByTheUiIsKeptFromGameCode) {
  WithCamera s;
  // A button along the bottom 100 pixels.
  Input::SetPointerBlocker([](Vector2 p) { return p.y < 100; });
  ScriptedInput& script = *Input::script();
  script.PressAtScreen({200, 50});
  script.Hold(1);
  script.MoveTo({0, 0});  // dragged off the button and released elsewhere
  script.Release();
  std::vector<std::string> game, raw;
  for (int i = 0; i < 4; ++i) {
    s.h.Step();
    game.push_back(Seen());
    PointerState r = Input::rawPointer();
    raw.push_back(std::string(r.pressed ? "D" : "") + (r.held ? "H" : "") +
                  (r.released ? "U" : ""));
  }
  EXPECT_EQ(game, (std::vector<std::string>{"-", "-", "-", "-"}));
  EXPECT_EQ(raw, (std::vector<std::string>{"DH", "H", "H", "U"}));
  // A press elsewhere is the game's, even if it ends over the button.
  script.PressAtScreen({200, 500});
  script.MoveTo({0, -4.5f});
  script.Release();
  EXPECT_EQ(s.Frames(3), (std::vector<std::string>{"DH", "H", "U"}));
}

TEST(PointerTest, PointerOverAndExitGoToTheColliderNearestTheCamera) {
  WithCamera s;
  std::vector<std::string> log;
  auto area = [&](const char* name, Vector2 at, float z) {
    SceneObject* o = s.h.Create(name);
    o->transform()->localPosition = {at.x, at.y, z};
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    o->AddComponent<HoverLog>()->log = &log;
    return o;
  };
  area("Back", {0, 0}, 0);
  SceneObject* front = area("Front", {1, 0}, -1);
  s.h.Step(2);
  EXPECT_TRUE(log.empty());  // no pointer yet
  ScriptedInput& script = *Input::script();
  script.MoveTo({-0.5f, 0});
  script.Idle(1);
  script.MoveTo({0.5f, 0});  // both there: the front one
  script.MoveTo({5, 0});
  s.h.Step(4);
  EXPECT_EQ(log, (std::vector<std::string>{"Back.Over", "Back.Over", "Back.Exit", "Front.Over",
                                           "Front.Exit"}));
  // Gone while hovered: no exit to a destroyed object.
  log.clear();
  script.MoveTo({1.5f, 0});
  s.h.Step(1);
  s.h->Destroy(front);
  s.h.Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Front.Over"}));
  auto* over = s.h->GetSystem<PointerOverSystem>();
  EXPECT_EQ(over->hovered(), nullptr);
}
