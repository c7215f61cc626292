// The scene manager and its panels with the real engine: start-up over additive loads,
// the stable sort by canvasOrder, showing and hiding by name, the panel followers, and
// the lookups with their errors.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "framework/core/zo_base_scene.hpp"
#include "framework/core/zo_scene.hpp"
#include "framework/core/zo_scene_manager.hpp"
#include "framework/framework_types.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using engine::SceneObject;
using engine::TypeBuilder;
using framework::ZoScene;
using framework::ZoSceneManager;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Follows its panel; counts the calls of Subscription.
class Follower : public framework::ZoBaseScene<Follower> {
  SCRIBBALL_TYPE(Follower)
 public:
  static void Describe(TypeBuilder<Follower>& t) { DescribeBase(t); }
  int subscriptions = 0;
  void Subscription() override { ++subscriptions; }
};

// Counts its panel's onSceneHiding raises from its creation on.
class HidingCounter : public engine::Component {
  SCRIBBALL_TYPE(HidingCounter)
 public:
  static void Describe(TypeBuilder<HidingCounter>& t) { t.Field("scene", &HidingCounter::scene); }
  engine::Ref<ZoScene> scene;
  int hidings = 0;
  void Awake() override {
    if (scene.alive()) scene->onSceneHiding.Add([this] { ++hidings; });
  }
};

struct PanelFile {
  std::string scene;
  int canvasOrder = 0;
  std::string loadType = "Hide";
  bool follower = false;
  bool trees = true;  // a canvas and a world tree
  // The trees as root objects of the scene beside the panel object, not inside it.
  bool treesAsRoots = false;
  bool counter = false;  // a HidingCounter on the canvas tree
};

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    framework::RegisterFrameworkTypes();
    engine::RegisterType<Follower>();
    engine::RegisterType<HidingCounter>();
    Reset();
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    ZoSceneManager::ResetClassStateForTests();
    Follower::ResetClassStateForTests();
  }

  // A panel scene: the panel object holds its canvas tree "UI" (with a child), its world
  // tree "World" and a child "Extra" with an inactive grandchild, which registration clears.
  // With treesAsRoots the trees stand beside the panel object, and the panel object holds
  // an inactive child "Kept" (with an active child), which registration leaves alone.
  void WritePanel(const PanelFile& p) {
    std::string follower =
        p.follower ? fmt::format(R"(, {{"type": "Follower", "scene": "Panel {}"}})", p.scene) : "";
    if (p.counter)
      follower += fmt::format(R"(, {{"type": "HidingCounter", "scene": "Panel {}"}})", p.scene);
    std::string trees =
        p.trees ? fmt::format(R"({{"name": "UI", "components": [{{"type": "RectTransform"}}{}],
                                  "children": [{{"name": "Label"}}]}},
                                 {{"name": "World"}},)",
                              follower)
                : "";
    std::string inside = p.treesAsRoots ? "" : fmt::format("Panel {}/", p.scene);
    std::string refs =
        p.trees ? fmt::format(R"("canvas": "{0}UI", "world": "{0}World",)", inside) : "";
    std::string kept =
        p.treesAsRoots
            ? R"({"name": "Kept", "active": false, "children": [{"name": "Kept child"}]},)"
            : "";
    assets.Write("scenes/" + p.scene + ".json",
                 fmt::format(R"({{"objects": [
                   {{"name": "Panel {0}", "components": [{{"type": "ZoScene", {1} "canvasOrder": {2}, "loadType": "{3}"}}],
                     "children": [{4} {{"name": "Extra", "children": [{{"name": "Deep", "active": false}}]}}]}},
                   {5} {{"name": "Other root of {0}"}}]}})",
                             p.scene, refs, p.canvasOrder, p.loadType,
                             p.treesAsRoots ? kept : trees, p.treesAsRoots ? trees : ""));
  }
  // The manager's scene with the listed scenes; `extra` adds objects to it.
  void WriteStart(const std::vector<std::string>& scenes, const std::string& extra = "") {
    std::string names;
    for (auto& s : scenes) names += (names.empty() ? "\"" : ", \"") + s + "\"";
    assets.Write("scenes/Start.json", fmt::format(R"({{"objects": [
      {{"name": "Manager", "components": [{{"type": "ZoSceneManager", "zoScenes": [{0}],
        "canvas": "Manager/Canvas", "world": "Manager/World", "scenes": "Manager/Scenes"}}],
       "children": [{{"name": "Canvas", "components": [{{"type": "Canvas"}}, {{"type": "RectTransform"}}],
                      "children": [{{"name": "Own UI"}}]}},
                    {{"name": "World"}}, {{"name": "Scenes"}}]}}{1}]}})",
                                                  names, extra));
  }
  // Loads "Start" and steps until the start-up routine has raised its events.
  static ZoSceneManager& StartUp(Harness& h) {
    EXPECT_EQ(h.LoadScene("Start"), "");
    EXPECT_TRUE(h.StepUntil([] { return Log::Contains("All Scenes Callback Was Triggered"); }, 30));
    h.Step();  // the panel scenes' unloads
    return *ZoSceneManager::instance;
  }
  static std::vector<std::string> Names(const std::vector<std::shared_ptr<ZoScene>>& panels) {
    std::vector<std::string> out;
    for (auto& p : panels) out.push_back(p->loadedScene);
    return out;
  }
  static std::vector<std::string> Info() { return Log::Texts(LogLevel::INFO); }
  static bool Shown(ZoSceneManager& m, const ZoScene& panel) {
    return std::any_of(m.openingScenes.begin(), m.openingScenes.end(),
                       [&](auto& p) { return p.get() == &panel; });
  }

  ScratchAssets assets;
};

}  // namespace

TEST_F(SceneManagerTest, StartUpSortsStablyAndStacksTheCanvasTreesInThatOrder) {
  WritePanel({"First", 2, "Show"});
  WritePanel({"Second", 0, "Show"});
  WritePanel({"Third", 2, "Hide"});
  WriteStart({"First", "Second", "Third"});
  assets.Write("scenes/Empty.json", R"({"objects": []})");
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);

  EXPECT_EQ(Names(m.loadedScenes), (std::vector<std::string>{"Second", "First", "Third"}));
  EXPECT_EQ(Names(m.openingScenes), (std::vector<std::string>{"First", "Second"}));
  EXPECT_TRUE(m.loadedScenesHandler.empty());
  // The canvas trees follow the manager's own children in canvasOrder order.
  ASSERT_EQ(m.canvas->transform()->childCount(), 4);
  EXPECT_EQ(m.canvas->transform()->GetChild(0)->sceneObject()->name, "Own UI");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m.canvas->transform()->GetChild(i + 1), m[i].canvas.get()) << i;

  for (auto& panel : m.loadedScenes) {
    // The panel object under the manager's scenes, its world tree under the world, and
    // nothing else left below it; its scene is gone with what else stood in it.
    EXPECT_EQ(panel->transform()->parent(), m.scenes.get());
    EXPECT_EQ(panel->world->parent(), m.world.get());
    EXPECT_EQ(panel->transform()->childCount(), 0) << panel->loadedScene;
    EXPECT_EQ(h->GetSceneByName(panel->loadedScene), nullptr);
    EXPECT_EQ(h->Find("Other root of " + panel->loadedScene), nullptr);
    EXPECT_NE(panel->canvas->Find("Label"), nullptr);
  }
  // Everything lives on through a later single load.
  h->LoadScene("Empty");
  h.Step(2);
  EXPECT_TRUE(m.loadedScenes[0]->canvas.alive());
}

TEST_F(SceneManagerTest, TreesBesideThePanelObjectAreLiftedAndInactiveChildrenStay) {
  WritePanel({.scene = "Roots", .loadType = "Show", .treesAsRoots = true});
  WriteStart({"Roots"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  ZoScene& panel = m["Roots"];
  // Both trees, root objects of the panel's scene, now live under the manager and
  // outlive that scene; the other root went with it.
  ASSERT_TRUE(panel.canvas.alive());
  ASSERT_TRUE(panel.world.alive());
  EXPECT_EQ(panel.canvas->parent(), m.canvas->transform());
  EXPECT_EQ(panel.world->parent(), m.world.get());
  EXPECT_NE(panel.canvas->Find("Label"), nullptr);
  EXPECT_EQ(h->GetSceneByName("Roots"), nullptr);
  EXPECT_EQ(h->Find("Other root of Roots"), nullptr);
  // Clearing destroys the active children only: the inactive one stays with its child.
  ASSERT_EQ(panel.transform()->childCount(), 1);
  engine::Transform* kept = panel.transform()->GetChild(0);
  EXPECT_EQ(kept->sceneObject()->name, "Kept");
  EXPECT_FALSE(kept->sceneObject()->IsDestroyed());
  EXPECT_NE(kept->Find("Kept child"), nullptr);
}

TEST_F(SceneManagerTest, StartUpHidesEachHiddenPanelOnce) {
  WritePanel({.scene = "H1", .counter = true});
  WritePanel({.scene = "S", .loadType = "Show", .counter = true});
  WritePanel({.scene = "H2", .canvasOrder = 1, .counter = true});
  WriteStart({"H1", "S", "H2"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  auto hidings = [&](const std::string& name) {
    return m[name].canvas->sceneObject()->GetComponent<HidingCounter>()->hidings;
  };
  EXPECT_EQ(hidings("H1"), 1);
  EXPECT_EQ(hidings("H2"), 1);
  EXPECT_EQ(hidings("S"), 0);
  h.Step(3);
  m.Unload("H1");  // already hidden
  EXPECT_EQ(hidings("H1"), 1);
}

TEST_F(SceneManagerTest, StartUpLogsInOrderAndAShowLineForEachHandler) {
  WritePanel({"A", 0, "Show"});
  WritePanel({"B", 0, "Hide"});
  WriteStart({"A", "B"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  EXPECT_EQ(Info(), (std::vector<std::string>{"Scene A was loaded.", "Scene B was loaded.",
                                              "Sorting Scenes...", "All Scenes Loading Completed!",
                                              "All Scenes Callback Was Triggered",
                                              "A: ZoScene.onSceneShowing"}));
  EXPECT_EQ(Names(m.openingScenes), (std::vector<std::string>{"A"}));

  // A handler subscribed by hand shows under its name, one that is not as "(unnamed)".
  Log::Clear();
  m["B"].onSceneShowing.Add([] {}, "Probe.OnShow");
  m["B"].onSceneShowing.Add([] {});
  m.Load("B");
  EXPECT_EQ(Info(), (std::vector<std::string>{"B: ZoScene.onSceneShowing", "B: Probe.OnShow",
                                              "B: (unnamed)"}));
}

TEST_F(SceneManagerTest, LoadAndUnloadSwitchFollowersAndDoNothingTwice) {
  WritePanel({"Shown", 0, "Show", true});
  WritePanel({"Hidden", 1, "Hide", true});
  WriteStart({"Shown", "Hidden"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  ZoScene& hidden = m["Hidden"];
  ZoScene& shown = m["Shown"];
  SceneObject* hiddenUi = hidden.canvas->sceneObject();
  EXPECT_FALSE(hiddenUi->activeSelf());
  EXPECT_TRUE(shown.canvas->sceneObject()->activeSelf());
  EXPECT_FALSE(Shown(m, hidden));
  // Both followers got their Subscription once, from onScenesWasLoaded.
  EXPECT_EQ(hiddenUi->GetComponent<Follower>()->subscriptions, 1);

  int showings = 0, hidings = 0;
  hidden.onSceneShowing.Add([&] { ++showings; });
  hidden.onSceneHiding.Add([&] { ++hidings; });
  shown.onSceneShowing.Add([&] { ++showings; });
  Log::Clear();
  m.Load("Shown");
  m.Unload("Hidden");
  EXPECT_EQ(showings + hidings, 0);
  EXPECT_TRUE(Log::Lines().empty());

  m.Load("Hidden");
  EXPECT_EQ(showings, 1);
  EXPECT_TRUE(hiddenUi->activeSelf());
  EXPECT_TRUE(Shown(m, hidden));
  // The built-in handler, the follower's switch-on and the counter; the follower's
  // re-enabling added a second switch-on, which is listed too.
  EXPECT_EQ(Info(), (std::vector<std::string>{"Hidden: ZoScene.onSceneShowing",
                                              "Hidden: Follower.SwitchOn (UI)", "Hidden: (unnamed)",
                                              "Hidden: Follower.SwitchOn (UI)"}));
  m.Unload("Hidden");
  EXPECT_EQ(hidings, 1);
  EXPECT_FALSE(hiddenUi->activeSelf());
  EXPECT_FALSE(Shown(m, hidden));
}

TEST_F(SceneManagerTest, AFollowerEnabledThreeTimesHasThreeIdenticalHandlers) {
  WritePanel({"P", 0, "Show", true});
  WriteStart({"P"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  ZoScene& panel = m["P"];
  auto* follower = panel.canvas->sceneObject()->GetComponent<Follower>();
  for (int i = 0; i < 2; ++i) {
    follower->SetEnabled(false);
    follower->SetEnabled(true);
  }
  m.Unload("P");
  EXPECT_FALSE(follower->sceneObject()->activeSelf());
  Log::Clear();
  m.Load("P");
  EXPECT_TRUE(follower->sceneObject()->activeSelf());
  auto lines = Info();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "P: Follower.SwitchOn (UI)"), 3 + 1)
      << "three from the enables, one more from the switch-on's own re-enabling";
  EXPECT_EQ(lines.front(), "P: ZoScene.onSceneShowing");
}

TEST_F(SceneManagerTest, LookupsAndTheirErrors) {
  WritePanel({"A", 0, "Show", false, false});  // no canvas and no world tree
  WriteStart({"A"});
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  EXPECT_EQ(&m["A"], m.loadedScenes[0].get());
  EXPECT_EQ(&m[0], m.loadedScenes[0].get());
  EXPECT_TRUE(Shown(m, m["A"]));
  EXPECT_THROW(m[1], std::out_of_range);
  EXPECT_THROW(m[-1], std::out_of_range);
  Log::Clear();
  EXPECT_THROW(m["a"], std::out_of_range);  // names compare exactly
  EXPECT_EQ(Log::Texts(LogLevel::ERROR), (std::vector<std::string>{"Scene not found, a"}));
  Log::Clear();
  m.Load("Nowhere");
  m.Unload("Nowhere");
  EXPECT_EQ(Log::Texts(LogLevel::ERROR),
            (std::vector<std::string>{"Scene not found, Nowhere", "Scene not found, Nowhere"}));
}

// A listed scene that fails to load, or holds no panel, does not shift the names of the
// panels after it; a panel in the manager's own scene registers without a name.
TEST_F(SceneManagerTest, MissingScenesAndStrayPanelsKeepTheNamesRight) {
  WritePanel({"A", 0, "Show"});
  assets.Write("scenes/Bare.json", R"({"objects": [{"name": "nothing here"}]})");
  WritePanel({"B", 1, "Show"});
  WriteStart({"Missing", "A", "Bare", "B"},
             R"(, {"name": "Stray", "components": [{"type": "ZoScene"}]})");
  Harness h(assets.path());
  ZoSceneManager& m = StartUp(h);
  EXPECT_EQ(Names(m.loadedScenes), (std::vector<std::string>{"", "A", "B"}));
  EXPECT_EQ(h->activeSceneName(), "Start");
  auto errors = Log::Texts(LogLevel::ERROR);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Scene Missing could not be loaded."),
            errors.end());
  EXPECT_TRUE(Log::Contains("Scene Bare has no ZoScene panel that registered."));
  EXPECT_TRUE(
      Log::Contains("ZoScene on \"Stray\" is not in a scene the manager is loading: it registers "
                    "without a name"));
  auto info = Info();
  EXPECT_EQ(std::find(info.begin(), info.end(), "Scene Missing was loaded."), info.end());
}
