// The UI: canvas layout, labels, the disabled and pressed looks of buttons, clicks from
// the raw pointer running the bindings of the layout, and bindings that fail the load.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"
#include "tests/engine/render/drawn_harness.hpp"

using namespace engine;
using testing_support::CountPixels;
using testing_support::DrawnHarness;
using testing_support::Hex;
using testing_support::Near;
using testing_support::ScratchAssets;

namespace {

// Shared log that the probe's methods and the listener added in code write to. It is global
// because scenes create the probe themselves, so a test has no object of its own to read results
// from; the order of entries is the order of the calls.
std::vector<std::string> calls;

// Target for button bindings. Its methods differ in parameter type, and each records its name with
// the value it received, so one string shows both which method ran and how the JSON argument was
// converted.
class UiProbe : public Component {
  SCRIBBALL_TYPE(UiProbe)
 public:
  static void Describe(TypeBuilder<UiProbe>& t) {
    // Bindings in the scene JSON refer to methods by these strings. A name that is not registered
    // here, such as "Pong", makes the scene load fail, so renaming one means changing the scenes
    // and the expected errors too.
    t.Method("Ping", &UiProbe::Ping)
        .Method("TakeInt", &UiProbe::TakeInt)
        .Method("TakeFloat", &UiProbe::TakeFloat)
        .Method("TakeText", &UiProbe::TakeText)
        .Method("TakeBool", &UiProbe::TakeBool);
  }
  void Ping() { calls.push_back("Ping"); }
  void TakeInt(int v) { calls.push_back("TakeInt " + std::to_string(v)); }
  // std::to_string prints a float with six decimals, so an argument of 2.5 is recorded as
  // "TakeFloat 2.500000".
  void TakeFloat(float v) { calls.push_back("TakeFloat " + std::to_string(v)); }
  void TakeText(std::string v) { calls.push_back("TakeText " + v); }
  void TakeBool(bool v) { calls.push_back(std::string("TakeBool ") + (v ? "true" : "false")); }
};

class UiTest : public ::testing::Test {
 protected:
  // Registration has to come before a scene is loaded, or "UiProbe" would be an unknown component
  // type. The log is emptied because it outlives the fixture and would carry calls from one test
  // into the next.
  void SetUp() override {
    RegisterType<UiProbe>();
    calls.clear();
  }
};

// A scene with a canvas, a probe and two buttons side by side at the bottom; the
// bindings of the first are given.
std::string ButtonScene(const std::string& bindings, bool secondInteractable = false) {
  // The text in bindings is pasted in unquoted, so it must be a complete JSON array, "[]" for
  // none. The order of objects, children and components matters: the test of failing bindings
  // expects the path /objects/2/children/0/components/2. Veil stretches over the whole canvas and
  // comes last among its children, but starts inactive, so it takes no part until a test activates
  // it.
  return R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Panel", "components": [{"type": "UiProbe"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Go", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [-250, 100], "sizeDelta": [440, 160]},
        {"type": "Image", "sprite": "rounded_box", "cornerRadius": 36, "color": "#27B36A"},
        {"type": "Button", "onClick": )" +
         bindings + R"(}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Go", "fontSize": 64, "bold": true, "color": "#FFFFFF"}]}]},
      {"name": "Stop", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [250, 100], "sizeDelta": [440, 160]},
        {"type": "Image", "sprite": "rounded_box", "cornerRadius": 36, "color": "#27B36A"},
        {"type": "Button", "interactable": )" +
         std::string(secondInteractable ? "true" : "false") + R"(,
         "onClick": [{"target": "Panel", "component": "UiProbe", "method": "Ping"}]}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Go", "fontSize": 64, "bold": true, "color": "#FFFFFF"}]}]},
      {"name": "Veil", "active": false, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#00000073"}]}
    ]}
  ]})";
}

// The screen point (bottom-left origin) of a point of an element, in fractions of its rect.
Vector2 ScreenPointOf(Runtime& rt, const std::string& path, Vector2 fraction = {0.5f, 0.5f}) {
  // Nothing here is checked for null: the path must name an existing object that has a
  // RectTransform and sits under a Canvas.
  SceneObject* o = rt.Find(path);
  Rect r = o->GetComponent<RectTransform>()->rect();
  Canvas* canvas = o->GetComponentInParent<Canvas>();
  // The fraction is not clamped, so points outside the element can be asked for. For "Canvas/Go",
  // whose rect starts at y 100 and is 160 high, a fraction of 3 gives canvas y 100 + 3 * 160 =
  // 580, well above its top edge at 260.
  return canvas->CanvasToScreen().Apply({r.x + r.width * fraction.x, r.y + r.height * fraction.y});
}

// Presses at one point and releases at another, with a frame after each so that the UI handles the
// press before the release arrives. Callers pass different points to test a drag off or onto a
// button.
void Tap(DrawnHarness& d, Vector2 press, Vector2 release) {
  d.backend.Inject(PointerEvent{PointerEvent::Phase::PRESSED, press});
  d.Frame();
  d.backend.Inject(PointerEvent{PointerEvent::Phase::RELEASED, release});
  d.Frame();
}

}  // namespace

TEST_F(UiTest, RectTransformsPlaceElementsInTheirParents) {
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
  };
  // The parent does not start at the origin, so a result that left out the parent's offset would
  // differ from the expected one.
  const Rect parent{100, 200, 1000, 500};
  // The size is the anchors' span of the parent plus the size delta; the pivot point of that rect
  // lies at the anchor plus the position. Top-left case: the anchor is at (100, 700), moved by
  // (40, -40) to (140, 660), and with the pivot at the top the lower edge is 660 - 132 = 528.
  // Stretched case: the width is 1000 - 100 = 900, centred on x 600, so it starts at 150.
  const Case cases[] = {
      {{0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {550, 425, 100, 50}},                                                      // centred
      {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {132, 132}, {140, 528, 132, 132}},      // top-left corner
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -50}, {150, 225, 900, 450}},  // stretched,
                                                                                  // inset
      {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {890, 210, 200, 100}},      // bottom-right
      {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 20}, {0, 80}, {100, 470, 1000, 80}},  // a stretched
                                                                                  // strip
  };
  for (const Case& c : cases) {
    // The transform belongs to no scene object; RectIn gets the parent's rect as an argument, so
    // the arithmetic is tested without a scene or a canvas.
    RectTransform rt;
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    Rect r = rt.RectIn(parent);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
  }
}

TEST_F(UiTest, LabelsAreDrawnInTheirRectangles) {
  ScratchAssets assets;
  // The three labels lie in separate bands, near the top, in the middle and near the bottom, so
  // that no pixel is counted for two of them. None sets a colour, so the ink looked for below is
  // the default one of Text.
  assets.Write("scenes/Labels.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -100], "sizeDelta": [0, 200]},
        {"type": "Text", "text": "Level 12", "fontSize": 88, "bold": true}]},
      {"name": "Body", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 200]},
        {"type": "Text", "text": "Level 12", "fontSize": 88}]},
      {"name": "Left", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 100], "sizeDelta": [0, 200]},
        {"type": "Text", "text": "Hi", "fontSize": 88, "alignment": "MIDDLE_LEFT"}]}
    ]}]})");
  DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Labels"), "");
  Picture p = d.Capture();
  auto ink = [](Color c) { return Near(c, Hex("#22252B"), 0.25f); };
  // Counts ink in a vertical slice of an element, from x0 to x1 as fractions of its width. Screen
  // points have y going up while picture rows go down, so the upper edge hi.y becomes the first
  // row and lo.y the last.
  auto countIn = [&](const std::string& path, float x0 = 0, float x1 = 1) {
    Vector2 lo = ScreenPointOf(d.runtime(), path, {x0, 0}),
            hi = ScreenPointOf(d.runtime(), path, {x1, 1});
    return CountPixels(p, static_cast<int>(lo.x), p.height - static_cast<int>(hi.y),
                       static_cast<int>(hi.x), p.height - static_cast<int>(lo.y), ink);
  };
  int bold = countIn("Canvas/Title"), regular = countIn("Canvas/Body");
  EXPECT_GT(regular, 300);
  EXPECT_GT(bold, regular * 1.2);  // the same words in bold take more ink
  // "Hi" is short and aligned left in a band as wide as the canvas, so its ink must fall in the
  // first 30 percent and none in the right half.
  EXPECT_GT(countIn("Canvas/Left", 0, 0.3f), 100);
  EXPECT_EQ(countIn("Canvas/Left", 0.5f, 1), 0);
  int everywhere = CountPixels(p, 0, 0, p.width, p.height, ink);
  // Equality with the count over the whole picture proves that no label draws ink outside its
  // rectangle.
  EXPECT_EQ(everywhere, bold + regular + countIn("Canvas/Left"));
}

TEST_F(UiTest, DisabledAndPressedButtonsLookDifferent) {
  ScratchAssets assets;
  assets.Write("scenes/Buttons.json", ButtonScene("[]"));
  DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Buttons"), "");
  d.Frame();
  Picture p = d.Capture();
  // Beside the label, the enabled button shows its colour, the disabled one the grey.
  EXPECT_TRUE(
      Near(p.AtScreen(ScreenPointOf(d.runtime(), "Canvas/Go", {0.1f, 0.5f})), Hex("#27B36A")));
  // A fraction of 0.1 is 44 of the button's 440 units in from its left edge, which keeps the
  // sample on the background and off the centred label.
  EXPECT_TRUE(Near(p.AtScreen(ScreenPointOf(d.runtime(), "Canvas/Stop", {0.1f, 0.5f})),
                   Button::kDisabledColor));
  // Their labels differ too: white ink against grey ink.
  auto white = [](Color c) { return Near(c, Color::White(), 0.1f); };
  auto grey = [](Color c) { return Near(c, Button::kDisabledLabelColor, 0.1f); };
  // Same flip of y as for any picture region: the top edge in screen space is the smaller row. The
  // test is a parameter so that white and grey can be counted over the same button, each expected
  // on one and absent from the other.
  auto count = [&](const std::string& path, const std::function<bool(Color)>& test) {
    Vector2 lo = ScreenPointOf(d.runtime(), path, {0, 0}),
            hi = ScreenPointOf(d.runtime(), path, {1, 1});
    return CountPixels(p, static_cast<int>(lo.x), p.height - static_cast<int>(hi.y),
                       static_cast<int>(hi.x), p.height - static_cast<int>(lo.y), test);
  };
  EXPECT_GT(count("Canvas/Go", white), 200);
  EXPECT_EQ(count("Canvas/Go", grey), 0);
  EXPECT_GT(count("Canvas/Stop", grey), 200);
  EXPECT_EQ(count("Canvas/Stop", white), 0);

  // The enabled button has a soft shadow below it; pressed, the shadow goes and the
  // button sinks.
  Vector2 below = ScreenPointOf(d.runtime(), "Canvas/Go", {0.5f, 0}) - Vector2{0, 2};
  // This point is 2 pixels under the button's bottom edge. The background there is #F5F1E8, so a
  // red channel lower by more than 0.05 means that something darkens it.
  Color shadow = p.AtScreen(below);
  EXPECT_LT(shadow.r, Hex("#F5F1E8").r - 0.05f);
  // One pixel inside the top edge, and to the side of the label. Both points are computed before
  // the press and reused after it, so the same two pixels are compared while the button moves.
  Vector2 top = ScreenPointOf(d.runtime(), "Canvas/Go", {0.3f, 1}) - Vector2{0, 1};
  EXPECT_TRUE(Near(p.AtScreen(top), Hex("#27B36A"), 0.2f));
  // No release follows, which keeps the button held down while the second picture is taken.
  d.backend.Inject(
      PointerEvent{PointerEvent::Phase::PRESSED, ScreenPointOf(d.runtime(), "Canvas/Go")});
  d.Frame();
  ASSERT_TRUE(d.runtime().Find("Canvas/Go")->GetComponent<Button>()->pressed());
  Picture pressed = d.Capture();
  EXPECT_TRUE(
      Near(pressed.AtScreen(below), Hex("#27B36A"), 0.1f));  // the button sank over its shadow
  EXPECT_TRUE(Near(pressed.AtScreen(top), Hex("#F5F1E8"), 0.1f));  // and left the paper above
}

TEST_F(UiTest, AClickThroughTheRawPointerRunsTheBoundMethodWithItsArgument) {
  struct Case {
    const char* binding;
    const char* call;
  };
  // The arguments cover each parameter type the probe offers. In the last case the binding gives
  // no argument to a method that takes an int, and the method is called with 0.
  const Case cases[] = {
      {R"({"target": "Panel", "component": "UiProbe", "method": "Ping"})", "Ping"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeInt", "argument": 3})",
       "TakeInt 3"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeFloat", "argument": 2.5})",
       "TakeFloat 2.500000"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeText", "argument": "red"})",
       "TakeText red"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeBool", "argument": true})",
       "TakeBool true"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeInt"})", "TakeInt 0"},
  };
  // Each binding needs its own scene file and a fresh harness, since bindings are read when the
  // scene loads. The log is cleared here because SetUp runs once for the whole loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    calls.clear();
    ScratchAssets assets;
    assets.Write("scenes/Buttons.json", ButtonScene(std::string("[") + c.binding + "]"));
    DrawnHarness d(assets.path());
    ASSERT_EQ(d.harness.LoadScene("Buttons"), "");
    d.Frame();
    Vector2 at = ScreenPointOf(d.runtime(), "Canvas/Go");
    EXPECT_TRUE(UiBlocksPointer(at));
    // The release is a few pixels away from the press but still on the button, so a click does not
    // depend on the pointer staying on one exact point.
    Tap(d, at, at + Vector2{10, 5});
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }
}

TEST_F(UiTest, OnlyAPressAndAReleaseOnTheSameInteractableButtonClick) {
  ScratchAssets assets;
  // Two bindings of the same method with different arguments, so the log shows that both ran and
  // in which order.
  assets.Write(
      "scenes/Buttons.json",
      ButtonScene(
          R"([{"target": "Panel", "component": "UiProbe", "method": "TakeInt", "argument": 1},
                               {"target": "Panel", "component": "UiProbe", "method": "TakeInt", "argument": 2}])"));
  DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Buttons"), "");
  d.Frame();
  Runtime& rt = d.runtime();
  Vector2 go = ScreenPointOf(rt, "Canvas/Go"), stop = ScreenPointOf(rt, "Canvas/Stop");
  // Three button heights up from the button's lower edge, where nothing but the inactive veil
  // lies.
  Vector2 paper = ScreenPointOf(rt, "Canvas/Go", {0.5f, 3});
  EXPECT_FALSE(UiBlocksPointer(paper));
  EXPECT_TRUE(UiBlocksPointer(stop));  // a disabled button still takes the press

  // None of these three taps may log a call. They share one check at the end, so a failure there
  // does not say which tap caused it.
  Tap(d, go, paper);   // dragged off before letting go
  Tap(d, paper, go);   // pressed elsewhere
  Tap(d, stop, stop);  // not interactable
  EXPECT_TRUE(calls.empty());

  // A press and release within one frame is a click (the input gives each its own
  // frame); every binding runs in order, then listeners added in code.
  Button* button = rt.Find("Canvas/Go")->GetComponent<Button>();
  // The listener stays on the button for the rest of the test, so every later click on "Go" logs
  // three entries: two from bindings and this one.
  button->AddListener([] { calls.push_back("listener"); });
  d.backend.Inject(PointerEvent{PointerEvent::Phase::PRESSED, go});
  d.backend.Inject(PointerEvent{PointerEvent::Phase::RELEASED, go});
  // The first frame takes the press and the second the release. With a single frame here the click
  // would not have happened yet when the log is compared.
  d.Frame();
  d.Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"TakeInt 1", "TakeInt 2", "listener"}));

  // Dragging off and back on before the release still clicks; the pressed look follows.
  calls.clear();
  d.backend.Inject(PointerEvent{PointerEvent::Phase::PRESSED, go});
  d.Frame();
  d.backend.Inject(PointerEvent{PointerEvent::Phase::MOVED, paper});
  d.Frame();
  // The pointer is still held down, but it is off the button, so pressed() is false; moving back
  // makes it true again without a new press.
  EXPECT_FALSE(button->pressed());
  d.backend.Inject(PointerEvent{PointerEvent::Phase::MOVED, go});
  d.Frame();
  EXPECT_TRUE(button->pressed());
  d.backend.Inject(PointerEvent{PointerEvent::Phase::RELEASED, go});
  d.Frame();
  EXPECT_EQ(calls.size(), 3u);

  // A button made interactable at run time clicks; a veil over everything takes the
  // presses and no button under it clicks.
  calls.clear();
  // Setting the field is enough; the next tap on "Stop" clicks. Only "Ping" is expected, since the
  // listener was added to the other button.
  rt.Find("Canvas/Stop")->GetComponent<Button>()->interactable = true;
  Tap(d, stop, stop);
  EXPECT_EQ(calls, std::vector<std::string>{"Ping"});
  calls.clear();
  // Searches by name through every object of the scene, because the veil is inactive until this
  // point.
  for (SceneObject* o : rt.AllObjects())
    if (o->name == "Veil") o->SetActive(true);
  // Asked straight after the activation, with no frame in between, so the answer has to follow the
  // change at once. The point was free before the veil covered it.
  EXPECT_TRUE(UiBlocksPointer(paper));
  // The veil has an Image but no Button: it takes the press and does nothing with it, which keeps
  // "Go" from being clicked.
  Tap(d, go, go);
  EXPECT_TRUE(calls.empty());
}

TEST_F(UiTest, ButtonsFollowTheLetterboxedViewOnAWideWindow) {
  ScratchAssets assets;
  assets.Write(
      "scenes/Buttons.json",
      ButtonScene(
          R"([{"target": "Panel", "component": "UiProbe", "method": "TakeInt", "argument": 9}])"));
  DrawnHarness d(assets.path(), 1600, 900);
  ASSERT_EQ(d.harness.LoadScene("Buttons"), "");
  Vector2 go = ScreenPointOf(d.runtime(), "Canvas/Go");
  // The canvas is 900 pixels high: 1920 reference units shrink by 900/1920; its left
  // edge is where the 9:16 view starts.
  float scale = 900.0f / 1920.0f, viewLeft = (1600 - 900 * 9.0f / 16.0f) / 2;
  // The canvas is 1080 units wide, so its centre is at 540 and the button's centre 250 to the left
  // of it. The view is 506.25 pixels wide and starts at 546.875, which puts the button at 546.875
  // + 290 * 0.46875 = 682.8.
  EXPECT_NEAR(go.x, viewLeft + (540 - 250) * scale, 0.5f);
  // The button starts 100 units above the bottom and is 160 high, so its centre is at 180 units,
  // or 84.4 pixels.
  EXPECT_NEAR(go.y, (100 + 80) * scale, 0.5f);
  // x 10 is left of the view's edge at about 547, so it lies in a side bar.
  EXPECT_FALSE(UiBlocksPointer({10, 450}));  // the bars are no one's
  Tap(d, go, go);
  EXPECT_EQ(calls, std::vector<std::string>{"TakeInt 9"});
  Picture p = d.Capture();
  EXPECT_TRUE(
      Near(p.AtScreen(ScreenPointOf(d.runtime(), "Canvas/Go", {0.1f, 0.5f})), Hex("#27B36A")));
}

TEST_F(UiTest, BindingsThatPointNowhereFailTheLoadWithTheirPath) {
  // Follows the order in ButtonScene: Canvas is the third object, "Go" its first child, and Button
  // the third component after RectTransform and Image. Reordering that scene changes this path.
  const std::string at = "assets/scenes/Buttons.json: /objects/2/children/0/components/2/onClick/0";
  struct Case {
    const char* binding;
    std::string error;
  };
  // Each binding has a single fault, and the path ends in the key at fault. A missing key has no
  // path of its own, so that error names the binding itself.
  const Case cases[] = {
      {R"({"target": "Panel", "component": "Nope", "method": "Ping"})",
       at + "/component: unknown component type \"Nope\""},
      {R"({"target": "Panel", "component": "UiProbe", "method": "Pong"})",
       at + "/method: no method \"Pong\" of UiProbe"},
      {R"({"target": "Ghost", "component": "UiProbe", "method": "Ping"})",
       at + "/target: no object \"Ghost\""},
      {R"({"target": "Main Camera", "component": "UiProbe", "method": "Ping"})",
       at + "/target: object \"Main Camera\" has no UiProbe"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "TakeInt", "argument": "three"})",
       at + "/argument: expected an integer, got a text"},
      {R"({"target": "Panel", "component": "UiProbe", "method": "Ping", "argument": 1})",
       at + "/argument: UiProbe.Ping takes no argument"},
      {R"({"target": "Panel", "component": "UiProbe"})",
       at + ": a button binding needs \"method\""},
      {R"({"target": "Panel", "component": "UiProbe", "method": "Ping", "when": 1})",
       at + "/when: unknown key \"when\" of a button binding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    ScratchAssets assets;
    assets.Write("scenes/Buttons.json", ButtonScene(std::string("[") + c.binding + "]"));
    // The plain harness is enough, as nothing is drawn. LoadScene returns the error text, empty on
    // success, and the whole text is compared, so a change of wording fails here as well.
    testing_support::Harness h(assets.path());
    EXPECT_EQ(h.LoadScene("Buttons"), c.error);
  }
}

TEST_F(UiTest, ClonedButtonsBindToTheClonedTargets) {
  ScratchAssets assets;
  // The target "Tile" is the root of the prefab itself, so the binding points from a child up to
  // its own parent and must be carried over to the copy's root.
  assets.Write("prefabs/Tile.json",
               R"({"name": "Tile", "components": [{"type": "UiProbe"}], "children": [
    {"name": "Press", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": "Tile", "component": "UiProbe", "method": "Ping"}]}]}]})");
  testing_support::Harness h(assets.path());
  auto prefab = h->resources().Load<Prefab>("Tile");
  ASSERT_TRUE(prefab);
  SceneObject* a = h->Instantiate(*prefab);
  // A clone of a clone: the first comes from the prefab, the second from an object in the scene,
  // and the binding has to be redirected in both steps.
  SceneObject* b = h->Instantiate(*a);
  Button* button = b->transform()->Find("Press")->sceneObject()->GetComponent<Button>();
  // Must stop the test on failure, because the next line reads element 0.
  ASSERT_EQ(button->onClick.size(), 1u);
  // Compares identity and not names, since all copies come from the same "Tile". A binding still
  // aimed at the first clone would fail here.
  EXPECT_EQ(button->onClick[0].target.get(), b);
}

TEST_F(UiTest, ARichLabelDrawsItsColourTagsAsColours) {
  ScratchAssets assets;
  // Both labels show this same string at the same size; only richText differs, so any difference
  // in the picture comes from how the tags are treated.
  const std::string text = "<color=#FF0000>SHOW BANNER</color> done";
  assets.Write("scenes/Rich.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Rich", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -100], "sizeDelta": [0, 200]},
        {"type": "Text", "text": ")" + text +
                                       R"(", "fontSize": 72, "richText": true}]},
      {"name": "Plain", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "sizeDelta": [0, 200]},
        {"type": "Text", "text": ")" + text +
                                       R"(", "fontSize": 72}]}
    ]}]})");
  DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Rich"), "");
  d.Frame();
  Picture p = d.Capture();
  d.MaybeSave("rich_label");
  // The two tests cannot both accept a pixel: red has a red channel of 1.0 and the ink about 0.13,
  // further apart than the tolerances of 0.3 and 0.25 together. Adding the two counts below
  // therefore counts no pixel twice.
  auto red = [](Color c) { return Near(c, Hex("#FF0000"), 0.3f); };
  auto ink = [](Color c) { return Near(c, Hex("#22252B"), 0.25f); };
  auto count = [&](const std::string& path, const std::function<bool(Color)>& test) {
    Vector2 lo = ScreenPointOf(d.runtime(), path, {0, 0}),
            hi = ScreenPointOf(d.runtime(), path, {1, 1});
    return CountPixels(p, static_cast<int>(lo.x), p.height - static_cast<int>(hi.y),
                       static_cast<int>(hi.x), p.height - static_cast<int>(lo.y), test);
  };
  // "SHOW BANNER" must come out red, and " done" after the closing tag must return to the default
  // ink.
  EXPECT_GT(count("Canvas/Rich", red), 300);
  EXPECT_GT(count("Canvas/Rich", ink), 100);
  // Without the tags drawn as text, the rich label takes less ink in all.
  EXPECT_EQ(count("Canvas/Plain", red), 0);
  // The plain label draws the tags as letters, 15 characters for the opening one and 8 for the
  // closing one, on top of the 16 that both labels show.
  EXPECT_LT(count("Canvas/Rich", red) + count("Canvas/Rich", ink), count("Canvas/Plain", ink));
}
