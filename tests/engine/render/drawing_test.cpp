// The drawing system on the software renderer: where things land, their colours, the
// order of drawing layers, hidden layers, the letterboxed view and smooth edges.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/render/drawn_harness.hpp"

using namespace engine;
using testing_support::ColorDistance;
using testing_support::CountPixels;
using testing_support::DrawnHarness;
using testing_support::Hex;
using testing_support::Near;
using testing_support::ScratchAssets;

namespace {

// Builds small scenes, captures the drawn frame as a picture and judges it by sampling colours at
// world points or by counting pixels. Sampling goes through the main camera, so a scene needs one
// before it is read. Several tests then change a component and capture again to see the change;
// the last two count drawn frames instead. The paper colour has to equal the background the
// harness's camera draws, since a match means that nothing covers the spot.
const Color kPaper = Hex("#F5F1E8");

// The shape must be a name that FindShape knows, because its result is dereferenced at once. A
// sprite added later is also enabled later, which decides ties in drawing order.
SpriteRenderer* AddSprite(DrawnHarness& d, const std::string& name, const char* shape, Color color,
                          Vector3 position = {0, 0, 0}, Vector2 size = {1, 1}) {
  SceneObject* o = d.harness.Create(name);
  o->transform()->SetPosition(position);
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = Sprite::FromShape(*FindShape(shape));
  r->color = color;
  r->size = size;
  return r;
}

// Uses the camera that is main at the moment of the call, so it must still stand as it did when
// the picture was captured.
Color AtWorld(const Picture& p, Vector2 world) {
  return p.AtScreen(Camera::main()->WorldToScreenPoint(world).xy());
}

}  // namespace

// Two lines share one material, the second two units higher. Recolouring it must change both with
// no call on either renderer, so a colour remembered per line would fail here.
TEST(DrawingTest, LineShowsWhereDrawnInTheMaterialColourAndFollowsIt) {
  DrawnHarness d;
  d.AddCamera();
  auto ink = std::make_shared<Material>();
  ink->color = Hex("#E03131");
  d.runtime().resources().Add<Material>("Ink", ink);
  LineRenderer* lines[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* o = d.harness.Create("Stroke");
    lines[i] = o->AddComponent<LineRenderer>();
    lines[i]->sharedMaterial = ink;
    lines[i]->startWidth = lines[i]->endWidth = 0.2f;
    float y = i == 0 ? 0.0f : 2.0f;
    lines[i]->SetPositions({{-1, y, 0}, {0, y + 0.5f, 0}, {1, y, 0}});
  }
  d.Frame();
  Picture p = d.Capture();
  EXPECT_TRUE(Near(AtWorld(p, {0, 0.5f}), Hex("#E03131")));       // the corner point
  EXPECT_TRUE(Near(AtWorld(p, {-0.5f, 0.25f}), Hex("#E03131")));  // along the first leg
  // With a width of 0.2 the round cap reaches 0.1 past the end point at x = 1: 1.05 lies in it and
  // 1.2 does not.
  EXPECT_TRUE(Near(AtWorld(p, {1.05f, 0}), Hex("#E03131")));      // inside the round cap
  EXPECT_TRUE(Near(AtWorld(p, {1.2f, 0}), kPaper));               // past the cap
  EXPECT_TRUE(Near(AtWorld(p, {0, 0}), kPaper));                  // below the corner: not filled
  EXPECT_TRUE(Near(AtWorld(p, {0, 2.5f}), Hex("#E03131")));

  ink->color = Hex("#1971C2");
  d.Frame();
  p = d.Capture();
  EXPECT_TRUE(Near(AtWorld(p, {0, 0.5f}), Hex("#1971C2")));
  EXPECT_TRUE(Near(AtWorld(p, {0, 2.5f}), Hex("#1971C2")));  // every line with the material

  // Start and end colours run along the line, tinted by the material.
  ink->color = Color::White();
  lines[0]->startColor = Hex("#000000");
  lines[0]->endColor = Hex("#FFFFFF");
  lines[0]->SetPositions({{-2, 0, 0}, {2, 0, 0}});
  p = d.Capture();
  // The ramp is grey, so red alone tells its brightness. On a line from -2 to 2 the samples lie 5,
  // 50 and 95 percent along, hence about 0.5 in the middle.
  float left = AtWorld(p, {-1.8f, 0}).r, middle = AtWorld(p, {0, 0}).r,
        right = AtWorld(p, {1.8f, 0}).r;
  EXPECT_LT(left, middle);
  EXPECT_LT(middle, right);
  EXPECT_NEAR(middle, 0.5f, 0.06f);
}

TEST(DrawingTest, LineWidthFollowsTheLineAndLocalPointsFollowTheObject) {
  DrawnHarness d;
  d.AddCamera();
  SceneObject* o = d.harness.Create("Stroke");
  o->transform()->SetPosition({0, 1, 0});
  auto* line = o->AddComponent<LineRenderer>();
  line->useWorldSpace = false;
  line->startColor = line->endColor = Hex("#22252B");
  line->startWidth = 0.6f;
  line->endWidth = 0.1f;
  line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
  // The width falls from 0.6 to 0.1 over four units. At x = -1.7 it is about 0.56, so the line
  // reaches 0.28 above its centre at y = 1 and covers 1.25; at x = 1.7 it is about 0.14 and
  // reaches only 0.07.
  Picture p = d.Capture();
  EXPECT_TRUE(Near(AtWorld(p, {-1.7f, 1.25f}), Hex("#22252B")));  // wide at the start
  EXPECT_TRUE(Near(AtWorld(p, {1.7f, 1.25f}), kPaper));           // thin at the end
  EXPECT_TRUE(Near(AtWorld(p, {1.7f, 1.0f}), Hex("#22252B")));
  EXPECT_TRUE(Near(AtWorld(p, {-1.7f, 0.0f}), kPaper));  // not at the world origin
}

TEST(DrawingTest, AMovedOrTurnedLineDrawsAsAFreshOneAndChangesShowAtOnce) {
  // A line drawn in earlier frames keeps its band and moves it with its object; the
  // picture must be the one a line made from scratch at the new place gives.
  DrawnHarness d;
  d.AddCamera();
  // The colour ramp makes a band that is turned or mirrored the wrong way show as a difference. x
  // runs from -1.5 to -1.5 + 29 * 0.11 = 1.69, and the extra 0.4 in y from i = 20 on makes the
  // sharp corner.
  auto makeLine = [&](Vector3 scale) {
    SceneObject* o = d.harness.Create("Stroke");
    o->transform()->localScale = scale;
    auto* line = o->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->startColor = Hex("#1971C2");
    line->endColor = Hex("#E03131");
    line->startWidth = line->endWidth = 0.14f;
    std::vector<Vector3> points;
    for (int i = 0; i < 30; ++i) {  // gentle bends, one sharp corner and round caps
      float x = -1.5f + 0.11f * static_cast<float>(i);
      points.push_back({x, i < 20 ? 0.3f * std::sin(x) : 0.3f * std::sin(x) + 0.4f, 0});
    }
    line->SetPositions(points);
    return line;
  };
  LineRenderer* kept[2] = {makeLine({1, 1, 1}), makeLine({-1, 1, 1})};  // the second mirrored
  kept[1]->transform()->SetPosition({0, 2, 0});
  // Without this capture the bands would first be made after the move, and the comparison would
  // say nothing about reusing them.
  d.Capture();  // the bands are made here
  const Vector3 places[2] = {{0.37f, -1.21f, 0}, {-0.52f, 1.73f, 0}};
  for (int i = 0; i < 2; ++i) {
    kept[i]->transform()->SetPosition(places[i]);
    kept[i]->transform()->SetRotation(i == 0 ? 33.0f : -118.0f);
  }
  d.Frame();
  Picture moved = d.Capture();
  LineRenderer* fresh[2];
  for (int i = 0; i < 2; ++i) {
    fresh[i] = makeLine(kept[i]->transform()->localScale);
    fresh[i]->transform()->SetPosition(places[i]);
    fresh[i]->transform()->SetRotation(i == 0 ? 33.0f : -118.0f);
    // Only the fresh lines are left for the second picture. They are made in the same order as the
    // kept ones, so where two lines cross the same one lies on top.
    kept[i]->SetEnabled(false);
  }
  Picture made = d.Capture();
  d.MaybeSave("line_moved");
  ASSERT_EQ(moved.rgb.size(), made.rgb.size());
  // Two empty pictures would also agree, so enough ink is asked for before the pixels are
  // compared.
  int inked = CountPixels(made, 0, 0, made.width, made.height,
                          [](Color k) { return !Near(k, kPaper, 0.3f); });
  EXPECT_GT(inked, 2000);
  int differ = 0;
  for (int y = 0; y < made.height; ++y)
    for (int x = 0; x < made.width; ++x)
      if (ColorDistance(moved.At(x, y), made.At(x, y)) > 0.03f) ++differ;
  EXPECT_EQ(differ, 0);

  // Wider, scaled or with other points, the kept line is drawn anew at once.
  for (LineRenderer* l : fresh) l->SetEnabled(false);
  LineRenderer* line = kept[0];
  line->SetEnabled(true);
  line->transform()->SetRotation(0);
  line->transform()->SetPosition({0, 0, 0});
  // The sample lies 0.12 above the first point. Half of the width 0.14 is 0.07, so it starts on
  // paper; at 0.4 the half width is 0.2 and covers it.
  EXPECT_TRUE(Near(AtWorld(d.Capture(), {-1.5f, 0.3f * std::sin(-1.5f) + 0.12f}), kPaper));
  line->startWidth = line->endWidth = 0.4f;
  EXPECT_FALSE(Near(AtWorld(d.Capture(), {-1.5f, 0.3f * std::sin(-1.5f) + 0.12f}), kPaper));
  // Divided by the scale of 1.5 this is the local point x = -1.4, y = 0.3 sin(-1.4), which is on
  // the curve. Unscaled, x = -2.1 is 0.6 beyond the end at -1.5, and the cap reaches only 0.2.
  Vector2 outside{-2.1f, 0.45f * std::sin(-1.4f)};  // on the line once it is half as long again
  EXPECT_TRUE(Near(AtWorld(d.Capture(), outside), kPaper));
  line->transform()->localScale = {1.5f, 1.5f, 1};
  EXPECT_FALSE(Near(AtWorld(d.Capture(), outside), kPaper));
  line->SetPositions({{0, -3, 0}, {0.5f, -3, 0}});
  // The scale of 1.5 still holds, so the new points land at (0, -4.5) and (0.75, -4.5), and x =
  // 0.7 is on the line.
  Picture last = d.Capture();
  EXPECT_TRUE(Near(AtWorld(last, outside), kPaper));
  EXPECT_FALSE(Near(AtWorld(last, {0.7f, -4.5f}), kPaper));
}

TEST(DrawingTest, DrawingLayersOrderInLayerAndDepthDecideWhatIsOnTop) {
  struct Case {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    const char* winner;  // "A", "B" or "" (neither drawn)
  };
  // A is created first in each row, so a tie goes to B and a row won by A shows that layer, order
  // or depth decided. In the fourth row depth alone would have picked A.
  const Case cases[] = {
      {"a later layer is drawn over an earlier one", "Foreground", 0, 0, "Background", 0, 0, "A"},
      {"the same, created the other way round", "Background", 0, 0, "Foreground", 0, 0, "B"},
      {"a higher order in the layer is on top", "Stuff", 2, 0, "Stuff", 1, 0, "A"},
      {"the order in layer beats depth", "Stuff", 0, -5, "Stuff", 1, 5, "B"},
      {"the nearer (lower z) is on top", "Stuff", 0, -1, "Stuff", 0, 1, "A"},
      {"ties go to the one enabled last", "Stuff", 0, 0, "Stuff", 0, 0, "B"},
      {"the Invisible layer is not drawn", "Invisible", 5, 0, "Default", 0, 0, "B"},
      {"an unknown layer draws as Default", "Nowhere", 1, 0, "Default", 0, 0, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawnHarness d;
    d.AddCamera();
    SpriteRenderer* a = AddSprite(d, "A", "box", Hex("#F2545B"), {0, 0, c.zA});
    SpriteRenderer* b = AddSprite(d, "B", "box", Hex("#4C6EF5"), {0, 0, c.zB});
    a->sortingLayerName = c.layerA;
    a->sortingOrder = c.orderA;
    b->sortingLayerName = c.layerB;
    b->sortingOrder = c.orderB;
    Color at = AtWorld(d.Capture(), {0, 0});
    EXPECT_TRUE(Near(at, std::string(c.winner) == "A" ? a->color : b->color));
  }
}

TEST(DrawingTest, HiddenLayersAndDisabledRenderersAreNotDrawn) {
  DrawnHarness d;
  d.AddCamera();
  SpriteRenderer* hidden = AddSprite(d, "Star", "star", Hex("#E64980"), {-1, 0, 0});
  hidden->sortingLayerName = "Invisible";
  SpriteRenderer* stuff = AddSprite(d, "Box", "box", Hex("#27B36A"), {1, 0, 0});
  stuff->sortingLayerName = "Stuff";
  Picture p = d.Capture();
  EXPECT_TRUE(Near(AtWorld(p, {-1, 0}), kPaper));
  EXPECT_TRUE(Near(AtWorld(p, {1, 0}), Hex("#27B36A")));

  // A layer hidden at run time, and shown again.
  auto& layers = d.runtime().GetSystem<DrawingSystem>()->layers();
  ASSERT_TRUE(layers.SetHidden("Stuff", true));
  EXPECT_TRUE(Near(AtWorld(d.Capture(), {1, 0}), kPaper));
  // Each switch is put back before the next is tried, so that a single cause hides the box at a
  // time: layer, renderer, object, then destruction.
  layers.SetHidden("Stuff", false);
  stuff->SetEnabled(false);
  EXPECT_TRUE(Near(AtWorld(d.Capture(), {1, 0}), kPaper));
  stuff->SetEnabled(true);
  stuff->sceneObject()->SetActive(false);
  EXPECT_TRUE(Near(AtWorld(d.Capture(), {1, 0}), kPaper));
  stuff->sceneObject()->SetActive(true);
  d.runtime().Destroy(stuff->sceneObject());  // gone at once for drawing, though not yet flushed
  EXPECT_TRUE(Near(AtWorld(d.Capture(), {1, 0}), kPaper));
  EXPECT_FALSE(layers.SetHidden("Nowhere", true));
}

TEST(DrawingTest, TheViewKeepsItsAspectOnAnyWindowShape) {
  struct Case {
    int width, height;
    bool barsLeftRight;
  };
  // The view is taller than it is wide, so the wide and the square window leave bars at the sides,
  // and the tall one above and below.
  for (Case c : {Case{1280, 720, true}, Case{540, 1400, false}, Case{900, 900, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    DrawnHarness d({}, c.width, c.height);
    Camera* cam = d.AddCamera();
    cam->backgroundColor = Hex("#F5F1E8");
    AddSprite(d, "Ball", "circle", Hex("#F2545B"), {0.5f, 1, 0}, {2, 2});
    Picture p = d.Capture();
    // The bars have a colour of their own, distinct from the camera's background. The third sample
    // must be paper, because along that axis the view reaches the window's edge.
    Color bars = Hex("#DDD6C8");
    if (c.barsLeftRight) {
      EXPECT_TRUE(Near(p.At(3, c.height / 2), bars));
      EXPECT_TRUE(Near(p.At(c.width - 4, c.height / 2), bars));
      EXPECT_TRUE(Near(p.At(c.width / 2, 3), kPaper));
    } else {
      EXPECT_TRUE(Near(p.At(c.width / 2, 3), bars));
      EXPECT_TRUE(Near(p.At(c.width / 2, c.height - 4), bars));
      EXPECT_TRUE(Near(p.At(3, c.height / 2), kPaper));
    }
    // The circle's width and height in pixels agree: round, not stretched.
    Vector2 centre = cam->WorldToScreenPoint({0.5f, 1, 0}).xy();
    // Screen y counts up from the bottom, picture rows down from the top: in a picture 720 high,
    // screen y 500 is row 720 - 1 - 500 = 219.
    int cx = static_cast<int>(centre.x), cy = p.height - 1 - static_cast<int>(centre.y);
    auto red = [](Color k) { return Near(k, Hex("#F2545B"), 0.3f); };
    int across = CountPixels(p, 0, cy, p.width, cy + 1, red);
    int down = CountPixels(p, cx, 0, cx + 1, p.height, red);
    EXPECT_NEAR(across, down, 2);
    // The circle is 2 units across, so its width must equal two units of pixels. A circle that is
    // round but of the wrong size passes the check above and fails here.
    EXPECT_NEAR(across, 2 * cam->pixelsPerUnit() * 1.0f, 3);
  }
}

TEST(DrawingTest, EdgesAreFeathered) {
  DrawnHarness d;
  Camera* cam = d.AddCamera();
  cam->backgroundColor = Color::White();
  AddSprite(d, "Disc", "circle", Color::Black(), {0, 0, 0}, {3, 3});
  Picture p = d.Capture();
  // Along a row through the disc's edge there are pixels between paper and ink.
  Vector2 c = cam->WorldToScreenPoint({0, 0, 0}).xy();
  // Rows count from the top, so subtracting 40 moves up. The row crosses the rim on the left and
  // on the right, hence at least two grey pixels; a hard edge would give none and a wide blur more
  // than eight.
  int row = p.height - 1 - static_cast<int>(c.y) - 40;
  int grey =
      CountPixels(p, 0, row, p.width, row + 1, [](Color k) { return k.r > 0.1f && k.r < 0.9f; });
  EXPECT_GE(grey, 2);
  EXPECT_LE(grey, 8);
}

TEST(DrawingTest, EveryShapeFillsItsBoxAndNothingOutside) {
  for (const std::string& name : ShapeNames()) {
    SCOPED_TRACE(name);
    // This window must leave no bars: in the colour the aspect test expects, their red is 221/255,
    // about 0.87, and would count as ink below 0.9.
    DrawnHarness s({}, 270, 480);
    s.AddCamera()->backgroundColor = Color::White();
    AddSprite(s, name, name.c_str(), Color::Black(), {0, 0, 0}, {2, 2});
    Picture q = s.Capture();
    // The counted box is 2.2 units wide around a shape of 2, which leaves 0.1 a side for soft
    // edges. The corner lo has the larger world y and so, after the flip, the smaller picture row.
    Vector2 lo = Camera::main()->WorldToScreenPoint({-1.1f, 1.1f, 0}).xy();
    Vector2 hi = Camera::main()->WorldToScreenPoint({1.1f, -1.1f, 0}).xy();
    auto ink = [](Color k) { return k.r < 0.9f; };
    int inside = CountPixels(q, static_cast<int>(lo.x), q.height - static_cast<int>(lo.y),
                             static_cast<int>(hi.x), q.height - static_cast<int>(hi.y), ink);
    int all = CountPixels(q, 0, 0, q.width, q.height, ink);
    // A shape that drew nothing would give 0 in both counts and pass the comparison, so some ink
    // is asked for first.
    EXPECT_GT(inside, 100);
    EXPECT_EQ(inside, all);
  }
}

TEST(DrawingTest, ImageSpritesComeFromPngFilesAndBadOnesFailTheLoad) {
  ScratchAssets assets;
  {
    // A PNG of our own making: a screenshot of a red frame.
    DrawnHarness d(assets.path(), 40, 20);
    d.AddCamera()->backgroundColor = Hex("#F2545B");
    std::string error;
    std::filesystem::create_directories(assets.path() / "resources" / "sprites");
    ASSERT_TRUE(
        d.backend.SaveScreenshot(d.runtime(), assets.path() / "resources/sprites/Red.png", error))
        << error;
  }
  assets.Write("resources/sprites/Broken.png", "not a picture");
  assets.Write("scenes/Pictures.json", R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": "#FFFFFF"}]},
    {"name": "Picture", "transform": {"position": [1, 1]},
     "components": [{"type": "SpriteRenderer", "sprite": "Red"}]}
  ]})");
  assets.Write("scenes/BrokenPicture.json", R"({"objects": [
    {"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": "Broken"}]}]})");
  assets.Write("scenes/NoPicture.json", R"({"objects": [
    {"name": "Picture", "components": [{"type": "SpriteRenderer", "sprite": "Nothing"}]}]})");
  DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Pictures"), "");
  auto sprite = d.runtime().Find("Picture")->GetComponent<SpriteRenderer>()->sprite;
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 40);
  EXPECT_EQ(sprite->height(), 20);
  // 40 pixels make 0.4 units, or 100 pixels to the unit. Centred at x = 1 the picture ends at 1.2,
  // so the sample at 1.3 is white.
  EXPECT_FLOAT_EQ(sprite->worldSize().x, 0.4f);
  Picture p = d.Capture();
  EXPECT_TRUE(Near(AtWorld(p, {1, 1}), Hex("#F2545B")));
  EXPECT_TRUE(Near(AtWorld(p, {1.3f, 1}), Color::White()));

  // A damaged picture is blamed by its own path, a missing one on the place in the scene that asks
  // for it: first object, first component, field sprite.
  std::string broken = d.harness.LoadScene("BrokenPicture");
  EXPECT_NE(broken.find("assets/resources/sprites/Broken.png"), std::string::npos) << broken;
  EXPECT_EQ(d.harness.LoadScene("NoPicture"),
            "assets/scenes/NoPicture.json: /objects/0/components/0/sprite: no sprite \"Nothing\"");
}

TEST(DrawingTest, DamagedDrawingSettingsAreReportedAndTheDefaultsStay) {
  // Each damage in its turn: the line, and the default layers kept.
  std::string many;
  for (int i = 0; i < 100000; ++i) many += (i ? ", " : "") + fmt::format(R"({{"name": "L{}"}})", i);
  struct Case {
    std::string text, line;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"layers": [{"name": "Back"}, {"name": "Back"}]})",
            "assets/settings/render.json: /layers/1/name: drawing layer \"Back\" twice"},
           {R"({"layers": [)" + many + "]}",
            "assets/settings/render.json: /layers: more than 32 drawing layers (100000)"},
           {R"({"featherPixels": 1, "featherPixels": 2})",
            "assets/settings/render.json: /featherPixels: key \"featherPixels\" given twice in "
            "one object"}}) {
    ScratchAssets assets;
    assets.Write("settings/render.json", c.text);
    // The settings are read while the harness is built, so the log has to be emptied before that
    // and not after.
    Log::Clear();
    DrawnHarness d(assets.path());
    EXPECT_TRUE(Log::Contains(c.line)) << c.line;
    auto& layers = d.runtime().GetSystem<DrawingSystem>()->layers();
    // Back and L0 stand first in their files, ahead of the damage. Not finding them shows that a
    // faulty file's layers are not kept up to the fault.
    EXPECT_EQ(layers.IndexOf("Back"), -1);
    EXPECT_EQ(layers.IndexOf("L0"), -1);
    EXPECT_TRUE(layers.IsHidden("Invisible"));
    EXPECT_LT(layers.IndexOf("Background"), layers.IndexOf("Foreground"));
  }
}

TEST(DrawingTest, AHugeScreenIsDrawnScaledDownToABoundedImage) {
  // Far beyond the bound a side: the picture comes out at most 4096 a side, its shape kept.
  DrawnHarness d({}, 16384, 8192);
  d.AddCamera();
  Picture p = d.Capture();
  EXPECT_EQ(p.width, 4096);
  EXPECT_EQ(p.height, 2048);
}

TEST(DrawingTest, HeadlessFramesDrawOnlyWhenAPictureIsAskedForUnlessEveryFrameIsSet) {
  testing_support::Harness h;
  // Both backends serve one runtime, so the count of drawn frames runs on: one from the capture
  // and three from the steps with busy make 4.
  HeadlessBackend quiet({270, 480}), busy(BackendOptions{270, 480, false, "scribball", true});
  quiet.Attach(h.runtime());
  auto* drawing = h->GetSystem<DrawingSystem>();
  h.Step(3);
  EXPECT_EQ(drawing->drawnFrames(), 0u);
  EXPECT_FALSE(quiet.Capture(h.runtime()).empty());
  EXPECT_EQ(drawing->drawnFrames(), 1u);
  busy.Attach(h.runtime());
  h.Step(3);
  EXPECT_EQ(drawing->drawnFrames(), 4u);
  EXPECT_FLOAT_EQ(busy.NextFrameTime(), 1.0f / 60.0f);
}

// A window's still picture is drawn until a frame looks like the one before it; after that
// frames are only digested, and drawn (and presented) again once something in them changes.
TEST(DrawingTest, AStillPictureIsNotDrawnAgainUntilSomethingInItChanges) {
  // The last option has every frame drawn, so only the skipping of unchanged ones can lower the
  // count.
  DrawnHarness d(BackendOptions{270, 480, false, "scribball", true});
  auto* drawing = d.runtime().GetSystem<DrawingSystem>();
  drawing->SetSkipUnchanged(true);
  d.AddCamera();
  SpriteRenderer* ball = AddSprite(d, "Ball", "circle", Hex("#F2545B"));
  auto drawnAfter = [&](int frames) {
    uint64_t before = drawing->drawnFrames();
    for (int i = 0; i < frames; ++i) d.Frame();
    return drawing->drawnFrames() - before;
  };
  EXPECT_EQ(drawnAfter(5), 2u);  // the first frame, and the one that showed it still
  EXPECT_FALSE(drawing->presentDue());

  struct Change {
    const char* what;
    std::function<void()> make;
    bool looksNew;  // a new picture is drawn once more before it counts as still
  };
  // The rows run in order on one ball and build on each other: it is still hidden when the last
  // row asks for a redraw.
  const Change changes[] = {
      {"moved",
       [&] {
         ball->transform()->SetPosition({0.5f, 0, 0});
       },
       true},
      {"recoloured", [&] { ball->color = Hex("#27B36A"); }, true},
      {"hidden", [&] { ball->SetEnabled(false); }, true},
      {"the window uncovered", [&] { drawing->RedrawNext(); }, false},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_EQ(drawnAfter(1), 1u) << c.what;
    EXPECT_TRUE(drawing->presentDue()) << c.what;
    // A new picture costs two drawn frames, the second of them among these four. A redraw on
    // request repeats a picture already known as still, so the one frame above is enough.
    EXPECT_EQ(drawnAfter(4), c.looksNew ? 1u : 0u) << c.what;
    EXPECT_FALSE(drawing->presentDue()) << c.what;
  }
}
