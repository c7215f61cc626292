// Scenes: single, additive and asynchronous loads, unloading, the active scene, and the
// validation of scene and prefab files (one line naming the file and the JSON path).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Writes small JSON scenes and prefabs to a scratch folder, loads them through a Harness and
// checks the objects, the scene list and the exact error texts that result. The fixture registers
// the component types and writes the common files first, because a scene names its components by
// type text; a test adds its own files and then builds its Harness on that folder. Asynchronous
// loads and unloads are requested first and take effect in a later Step. Components report back
// through two shared lists, teardown for destroyed Gadgets and order for start-up, which are
// cleared before each test.
enum class GadgetMode { OFF, SLOW, FAST };

}  // namespace

// The numbers match the enumerators' own values. A scene file may give a member by name or by
// number, and a name missing from this list, such as "SIDEWAYS", is an error.
SCRIBBALL_ENUM_NAMES(GadgetMode, {"OFF", 0}, {"SLOW", 1}, {"FAST", 2})

namespace {

// Names of objects whose Gadget was destroyed, in order of destruction. An object without a Gadget
// leaves no trace here.
std::vector<std::string> teardown;

// Has a field of each kind the error table exercises: number, integer, bool, colour, enumeration,
// vector, object reference, array of references and component reference.
class Gadget : public Component {
  SCRIBBALL_TYPE(Gadget)
 public:
  // The texts are the keys accepted in JSON and also the last step of an error path, so renaming
  // one changes the expected messages. A key that is not described is rejected, as "sped" is.
  static void Describe(TypeBuilder<Gadget>& t) {
    t.Field("speed", &Gadget::speed)
        .Field("count", &Gadget::count)
        .Field("armed", &Gadget::armed)
        .Field("tint", &Gadget::tint)
        .Field("mode", &Gadget::mode)
        .Field("offset", &Gadget::offset)
        .Field("door", &Gadget::door)
        .Field("doors", &Gadget::doors)
        .Field("partner", &Gadget::partner);
  }
  float speed = 0;
  int count = 0;
  bool armed = false;
  Color tint;
  GadgetMode mode = GadgetMode::OFF;
  Vector2 offset;
  // Written in JSON as an object path such as "Machine/Hatch"; a path that leads nowhere fails the
  // load instead of leaving the reference empty.
  Ref<SceneObject> door;
  std::vector<Ref<SceneObject>> doors;
  // Also written as an object path, but the object found must carry a Gadget.
  Ref<Gadget> partner;
  // Reads the name through sceneObject(), so the owner must still be usable while its components
  // are being destroyed.
  void OnDestroy() override { teardown.push_back(sceneObject()->name); }
};

// Notes its Start; a Poller notes when its routine sees an additive load done.
std::vector<std::string> order;
class Starter : public Component {
  SCRIBBALL_TYPE(Starter)
 public:
  static void Describe(TypeBuilder<Starter>&) {}
  void Start() override { order.push_back("Start " + sceneObject()->name); }
};
// Starts polling from its own Start, so the request is made inside a running frame and not between
// two Steps.
class Poller : public Component {
  SCRIBBALL_TYPE(Poller)
 public:
  static void Describe(TypeBuilder<Poller>&) {}
  void Start() override { StartRoutine(Poll()); }
  Routine Poll() {
    // The load must be additive: a single load would replace the scene that holds this Poller and
    // stop the routine before it could see the result.
    auto op = Runtime::Current()->LoadSceneAsync("Started", true);
    while (!op->isDone) co_await NextFrame{};
    order.push_back("routine sees the load done");
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without registration a component entry fails as an unknown type, just as "Gizmo" does in
    // Broken.json.
    RegisterType<Gadget>();
    RegisterType<Starter>();
    RegisterType<Poller>();
    teardown.clear();
    order.clear();
    // A holds two Gadgets, B one and C none, so the names in teardown tell which scene's objects
    // were destroyed.
    assets.Write("scenes/A.json",
                 R"({"objects": [{"name": "a1", "components": [{"type": "Gadget"}]},
                                                   {"name": "a2", "components": [{"type": "Gadget"}]}]})");
    assets.Write("scenes/B.json",
                 R"({"objects": [{"name": "b1", "components": [{"type": "Gadget"}]}]})");
    assets.Write("scenes/C.json", R"({"objects": [{"name": "c1"}]})");
    // Well-formed JSON whose only fault is an unregistered component type, so it passes the parser
    // and fails in validation.
    assets.Write("scenes/Broken.json",
                 R"({"objects": [{"name": "x", "components": [{"type": "Gizmo"}]}]})");
  }
  ScratchAssets assets;
};

}  // namespace

TEST_F(SceneTest, AdditiveLoadsAddScenesAndKeepTheActiveOne) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("A"), "");
  // The call only makes the request: the object b1 cannot be found until the next Step has carried
  // it out.
  auto op = h->LoadSceneAsync("B", true);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(h->Find("b1"), nullptr);
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_FLOAT_EQ(op->progress(), 1);
  // An additive load does not take over the active part, so objects created afterwards still land
  // in A.
  EXPECT_EQ(h->activeSceneName(), "A");
  EXPECT_NE(h->Find("a1"), nullptr);
  EXPECT_NE(h->Find("b1"), nullptr);
  ASSERT_NE(h->GetSceneByName("B"), nullptr);
  EXPECT_EQ(h->GetSceneByName("B")->GetRootObjects().size(), 1u);
  EXPECT_EQ(h->GetSceneByName("Nowhere"), nullptr);
  // New objects go to the active scene.
  EXPECT_EQ(h.Create("fresh")->scene(), h->GetSceneByName("A"));

  // Unloading one scene leaves the other; unloading the active one hands the part on.
  auto unload = h->UnloadSceneAsync("A");
  EXPECT_FALSE(unload->isDone);
  h.Step();
  EXPECT_TRUE(unload->isDone);
  EXPECT_EQ(teardown, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(h->Find("a1"), nullptr);
  EXPECT_NE(h->Find("b1"), nullptr);
  // B is the one scene left, so it becomes active without being asked.
  EXPECT_EQ(h->activeSceneName(), "B");
  auto missing = h->UnloadSceneAsync("A");
  h.Step();
  // A failed operation is also marked done, so code that polls isDone does not wait forever;
  // failed tells the two outcomes apart.
  EXPECT_TRUE(missing->isDone);
  EXPECT_TRUE(missing->failed);
  EXPECT_TRUE(Log::Contains("cannot unload scene \"A\": it is not loaded"));
}

// What a routine that polls a load once per frame may rely on: the loaded scene's first
// frame hooks have run by the time it sees the load done.
TEST_F(SceneTest, ARoutinePollingAnAdditiveLoadFindsItsSceneStarted) {
  assets.Write("scenes/Started.json",
               R"({"objects": [{"name": "s1", "components": [{"type": "Starter"}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("C"), "");
  h.Create("poller")->AddComponent<Poller>();
  // The first frame runs the Poller's Start, which requests the load; the remaining frames leave
  // room for the load, the Start of s1 and the routine's next look at isDone.
  h.Step(3);
  EXPECT_EQ(order, (std::vector<std::string>{"Start s1", "routine sees the load done"}));
}

TEST_F(SceneTest, AsynchronousSingleLoadReplacesEverythingButSurvivors) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("A"), "");
  // LoadSceneNow completes before it returns and gives an empty text on success, so b1 can be
  // looked up on the next line without a Step.
  ASSERT_EQ(h->LoadSceneNow("B", true), "");
  // Moves b1 out of B into the persistent scene, which keeps it alive when the single load removes
  // both A and B.
  h->DontDestroyOnLoad(h->Find("b1"));
  auto op = h->LoadSceneAsync("C", false);
  h.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(h->activeSceneName(), "C");
  // The persistent scene is not part of this list, which holds just C.
  EXPECT_EQ(h->scenes().size(), 1u);
  EXPECT_EQ(teardown, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_NE(h->Find("b1"), nullptr);
  EXPECT_EQ(h->Find("b1")->scene(), h->persistentScene());
  EXPECT_NE(h->Find("c1"), nullptr);
  // Loading the same scene again gives fresh objects.
  SceneObject* before = h->Find("c1");
  // The Ref is needed to tell old from new: comparing raw addresses proves nothing, since a new
  // object may be given the freed memory. After the Step below, the pointer "before" must not be
  // used.
  Ref<SceneObject> ref(before);
  h->LoadScene("C");
  h.Step();
  EXPECT_FALSE(ref.alive());
  EXPECT_NE(h->Find("c1"), nullptr);
}

TEST_F(SceneTest, AFailingLoadKeepsTheRunningScene) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("A"), "");
  h.Step();
  // Empties the log so that the exact list of errors below holds nothing from earlier steps.
  Log::Clear();
  h->LoadScene("Broken");
  // Both failing loads are pending in the same Step, and their errors are expected in the order of
  // the requests.
  auto op = h->LoadSceneAsync("Missing", false);
  h.Step();
  EXPECT_EQ(h->activeSceneName(), "A");
  EXPECT_NE(h->Find("a1"), nullptr);
  // The new file is checked before the running scene is taken down, so a bad one costs no existing
  // object.
  EXPECT_TRUE(teardown.empty());
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
  EXPECT_EQ(Log::Texts(LogLevel::ERROR),
            (std::vector<std::string>{"assets/scenes/Broken.json: /objects/0/components/0/type: "
                                      "unknown component type \"Gizmo\"",
                                      "assets/scenes/Missing.json: no such scene"}));
  // A scene name is a plain name, not a path: empty text, separators, parent steps and control
  // characters are refused, even where the remaining text would lead to the existing scene A.
  for (const char* bad : {"", "../A", "sub/A", "/etc/A", "A\n"})
    EXPECT_EQ(h.LoadScene(bad), "scene " + Quoted(bad) + ": not a scene name");
  EXPECT_EQ(h->activeSceneName(), "A");
}

// Every kind of fault in a scene file, with the exact line it gives.
TEST_F(SceneTest, FileErrorsNameTheFileAndTheJsonPath) {
  assets.Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
  // The loop is noticed where it closes: loading Ping opens Pong, whose child asks for Ping again,
  // so the error names Pong.json as the file and Ping as the prefab.
  assets.Write("prefabs/Ping.json", R"({"name": "Ping", "children": [{"prefab": "Pong"}]})");
  assets.Write("prefabs/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Ping"}]})");
  assets.Write("prefabs/Plain.json", R"({"name": "Plain", "components": [{"type": "Gadget"}]})");
  // A valid prefab outside the prefabs folder, named by its absolute path.
  assets.Write("stray.json", R"({"name": "Stray"})");
  // Appending an absolute path with the filesystem library replaces the folder before it, so this
  // name could reach a valid file outside the prefabs folder. The expected message is the one for
  // a prefab that does not exist.
  const std::string stray = (assets.path() / "stray").string();
  // The fault is reported against this prefab file, with a path counted from the prefab's root and
  // not from the scene that uses it.
  assets.Write("prefabs/BadInside.json",
               R"({"name": "B", "components": [{"type": "Gadget", "count": "x"}]})");
  struct Case {
    const char* what;
    std::string
        components;  // of the object "Panel" (objects/1), or a whole file when it starts with '!'
    // Compared as a whole. In paths a "/" inside a key becomes "~1" and a "~" becomes "~0", as in
    // JSON Pointer, and a line break is shown as an escape, so the text stays on one line.
    std::string message;
  };
  const std::string at = "assets/scenes/Case.json: ";
  // Panel is the second object, hence index 1; Door1 comes first to give the reference cases a
  // valid target. The trailing slash lets a case append its key: "sped" gives
  // /objects/1/components/0/sped.
  const std::string panel = at + "/objects/1/components/0/";
  std::vector<Case> cases = {
      {"malformed JSON", "!{\"objects\": [",
       at + "malformed JSON: parse error at line 1, column 14: syntax error while parsing value - "
            "unexpected end of "
            "input; expected '[', '{', or a literal"},
      {"number beyond any range", R"(!{"objects": [{"layer": 1e400}]})",
       at + "malformed JSON: number overflow parsing '1e400'"},
      {"not an object", "![1, 2]", at + "/: expected an object with \"objects\", got an array"},
      {"no objects", "!{}", at + "/: a scene needs \"objects\""},
      {"objects of the wrong kind", R"(!{"objects": {}})",
       at + "/objects: expected an array, got an object"},
      {"unknown key at the top", R"(!{"objects": [], "lights": 1})",
       at + "/lights: unknown key \"lights\""},
      {"unknown key of an object", R"(!{"objects": [{"name": "a", "colour": 1}]})",
       at + "/objects/0/colour: unknown key \"colour\""},
      {"key with odd characters", "!{\"objects\": [{\"a/b~\\n\": 1}]}",
       at + "/objects/0/a~1b~0\\n: unknown key \"a/b~\\n\""},
      {"name of the wrong kind", R"(!{"objects": [{"name": 3}]})",
       at + "/objects/0/name: expected a text, got an integer"},
      {"active of the wrong kind", R"(!{"objects": [{"active": "yes"}]})",
       at + "/objects/0/active: expected true or false, got a text"},
      {"unknown layer", R"(!{"objects": [{"layer": "Lava"}]})",
       at + "/objects/0/layer: no physics layer \"Lava\""},
      {"layer out of range", R"(!{"objects": [{"layer": 32}]})",
       at + "/objects/0/layer: layer out of range 0..31"},
      {"huge layer", R"(!{"objects": [{"layer": 4294967296}]})",
       at + "/objects/0/layer: layer out of range 0..31"},
      {"transform field", R"(!{"objects": [{"transform": {"position": [1, "up"]}}]})",
       at + "/objects/0/transform/position/1: expected a number, got a text"},
      {"unknown transform field", R"(!{"objects": [{"transform": {"skew": 1}}]})",
       at + "/objects/0/transform/skew: unknown field \"skew\" of Transform"},
      {"components of the wrong kind", R"(!{"objects": [{"components": {}}]})",
       at + "/objects/0/components: expected an array, got an object"},
      {"children of the wrong kind", R"(!{"objects": [{"children": [3]}]})",
       at + "/objects/0/children/0: expected an object, got an integer"},
      {"unknown component type", R"({"type": "Gizmo"})",
       panel + "type: unknown component type \"Gizmo\""},
      {"the transform as a component", R"({"type": "Transform"})",
       panel + "type: unknown component type \"Transform\""},
      {"no component type", R"({"speed": 1})",
       at + "/objects/1/components/0: a component needs a \"type\""},
      {"unknown field", R"({"type": "Gadget", "sped": 1})",
       panel + "sped: unknown field \"sped\" of Gadget"},
      {"enabled of the wrong kind", R"({"type": "Gadget", "enabled": 0})",
       panel + "enabled: expected true or false, got an integer"},
      {"text for a number", R"({"type": "Gadget", "speed": "fast"})",
       panel + "speed: expected a number, got a text"},
      {"number out of float range", R"({"type": "Gadget", "speed": 1e39})",
       panel + "speed: number out of range"},
      {"number for a bool", R"({"type": "Gadget", "armed": 1})",
       panel + "armed: expected true or false, got an integer"},
      {"fraction for an integer", R"({"type": "Gadget", "count": 1.5})",
       panel + "count: expected an integer, got a number"},
      {"integer too big", R"({"type": "Gadget", "count": 4294967296})",
       panel + "count: integer out of range"},
      {"unsigned integer too big", R"({"type": "Gadget", "count": 18446744073709551615})",
       panel + "count: integer out of range"},
      {"bad colour text", R"({"type": "Gadget", "tint": "#12345"})",
       panel + "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"bad colour digits", R"({"type": "Gadget", "tint": "#12345G"})",
       panel + "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"colour with a hidden tail", R"({"type": "Gadget", "tint": "#123456\u0000zz"})",
       panel + "tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {"short colour array", R"({"type": "Gadget", "tint": [1, 0]})",
       panel + "tint: expected a colour \"#RRGGBB\" or [r, g, b, a], got an array"},
      {"bad enum member", R"({"type": "Gadget", "mode": "SIDEWAYS"})",
       panel + "mode: no member \"SIDEWAYS\" in this enumeration"},
      {"enum of the wrong kind", R"({"type": "Gadget", "mode": true})",
       panel + "mode: expected an enumeration member name or number, got a boolean"},
      {"enum number out of range", R"({"type": "Gadget", "mode": 4294967296})",
       panel + "mode: integer out of range"},
      {"vector element", R"({"type": "Gadget", "offset": [1, "x"]})",
       panel + "offset/1: expected a number, got a text"},
      {"vector length", R"({"type": "Gadget", "offset": [1, 2, 3]})",
       panel + "offset: expected a 2D vector [x, y], got an array"},
      {"dangling reference", R"({"type": "Gadget", "door": "Door2"})",
       panel + "door: no object \"Door2\""},
      {"dangling path", R"({"type": "Gadget", "door": "Door1/Knob"})",
       panel + "door: no object \"Door1/Knob\""},
      {"dangling reference in an array", R"({"type": "Gadget", "doors": ["Door1", "Door2"]})",
       panel + "doors/1: no object \"Door2\""},
      {"reference of the wrong kind", R"({"type": "Gadget", "door": 4})",
       panel + "door: expected an object path, got an integer"},
      {"component reference to an object without it", R"({"type": "Gadget", "partner": "Door1"})",
       panel + "partner: object \"Door1\" has no Gadget"},
      {"unknown prefab", R"(!{"objects": [{"prefab": "Nope"}]})",
       at + "/objects/0/prefab: no prefab \"Nope\""},
      {"prefab name of the wrong kind", R"(!{"objects": [{"prefab": 1}]})",
       at + "/objects/0/prefab: expected a prefab name, got an integer"},
      {"prefab outside the assets", "!{\"objects\": [{\"prefab\": \"" + stray + "\"}]}",
       at + "/objects/0/prefab: no prefab \"" + stray + "\""},
      {"prefab containing itself", R"(!{"objects": [{"prefab": "Loop"}]})",
       "assets/prefabs/Loop.json: /children/0/prefab: prefab \"Loop\" contains itself"},
      {"prefabs containing each other", R"(!{"objects": [{"prefab": "Ping"}]})",
       "assets/prefabs/Pong.json: /children/0/prefab: prefab \"Ping\" contains itself"},
      {"a fault inside a prefab", R"(!{"objects": [{"prefab": "BadInside"}]})",
       "assets/prefabs/BadInside.json: /components/0/count: expected an integer, got a text"},
      {"unknown field in a prefab override",
       R"(!{"objects": [{"prefab": "Plain", "components": [{"type": "Gadget", "sped": 1}]}]})",
       at + "/objects/0/components/0/sped: unknown field \"sped\" of Gadget"},
  };
  // Nesting deeper than the builder allows, in one file and through prefabs. The line
  // keeps the path's first and last steps.
  auto steps = [](int n) {
    std::string p;
    // Two path steps per level: steps(2) is "/children/0/children/0".
    for (int i = 0; i < n; ++i) p += "/children/0";
    return p;
  };
  std::string deep = "{}";
  // 100 wrappings around the innermost object make 101 levels, one more than allowed.
  for (int i = 0; i < 100; ++i) deep = R"({"children": [)" + deep + "]}";
  // The shortened path keeps ten steps at either end: "objects" and "0" plus four child pairs in
  // front, five child pairs behind.
  cases.push_back({"objects nested too deeply", "!{\"objects\": [" + deep + "]}",
                   at + "/objects/0" + steps(4) + "/..." + steps(5) +
                       ": objects nested too deeply (more than 100 levels)"});
  std::string half = "{}";
  // Tall is 61 levels high, which is within the limit by itself.
  for (int i = 0; i < 60; ++i) half = R"({"children": [)" + half + "]}";
  assets.Write("prefabs/Tall.json", half);
  cases.push_back({"prefabs nested too deeply",
                   "!{\"objects\": [" + std::string(R"({"children": [)") +
                       [] {
                         std::string inner = R"({"prefab": "Tall"})";
                         // These 50 wrappings and the one written around the lambda put 51 levels
                         // above the prefab. With Tall's 61 that makes 112, so the depth has to be
                         // carried from the scene into the prefab to be caught.
                         for (int i = 0; i < 50; ++i) inner = R"({"children": [)" + inner + "]}";
                         return inner;
                       }() +
                       "]}]}",
                   "assets/prefabs/Tall.json: " + steps(5) + "/..." + steps(5) +
                       ": objects nested too deeply (more than 100 levels)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A leading '!' is dropped and the rest is the whole file; other text becomes the component
    // list of Panel.
    std::string text =
        c.components[0] == '!'
            ? c.components.substr(1)
            : R"({"objects": [{"name": "Door1"}, {"name": "Panel", "components": [)" +
                  c.components + "]}]}";
    // Overwrites the same file for each case, which is why the messages can share one prefix.
    assets.Write("scenes/Case.json", text);
    // A new Harness starts without scenes, so the count of zero below shows that the faulty file
    // left nothing half loaded.
    Harness h(assets.path());
    std::string error = h.LoadScene("Case");
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_EQ(h->scenes().size(), 0u);
  }
}

TEST_F(SceneTest, PrefabInstancesTakeOverridesAndExtraChildren) {
  // The door is written with the prefab's own root name, although instances are renamed M1 and M2.
  assets.Write("prefabs/Machine.json", R"({"name": "Machine", "tag": "Gear",
    "components": [{"type": "Gadget", "speed": 2, "count": 5, "door": "Machine/Hatch"}],
    "children": [{"name": "Hatch"}]})");
  // M1 refers to M2, which stands later in the file and is inactive, so references can be resolved
  // only once the objects exist. A component entry on an instance changes the prefab's component
  // of the same type.
  assets.Write("scenes/Factory.json", R"({"objects": [
    {"name": "Exit"},
    {"prefab": "Machine", "name": "M1", "transform": {"position": [3, 0]},
     "components": [{"type": "Gadget", "speed": 9, "partner": "M2"}],
     "children": [{"name": "Extra"}]},
    {"prefab": "Machine", "name": "M2", "active": false, "components": [{"type": "Gadget", "door": "Exit"}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Factory"), "");
  SceneObject* m1 = h->Find("M1");
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->tag, "Gear");
  EXPECT_EQ(m1->transform()->position(), (Vector3{3, 0, 0}));
  ASSERT_EQ(m1->GetComponents<Gadget>().size(), 1u);  // overridden, not added
  auto* g1 = m1->GetComponent<Gadget>();
  EXPECT_FLOAT_EQ(g1->speed, 9);
  // The override names speed but not count, so speed goes from 2 to 9 and count keeps the prefab's
  // 5.
  EXPECT_EQ(g1->count, 5);
  // The prefab's own reference points into its own copy.
  EXPECT_EQ(g1->door.get(), h->Find("M1/Hatch"));
  // Hatch from the prefab plus Extra from the scene: children listed on an instance are added, not
  // substituted.
  EXPECT_EQ(m1->transform()->childCount(), 2);
  EXPECT_NE(h->Find("M1/Extra"), nullptr);
  SceneObject* m2 = nullptr;
  // M2 is inactive, so it is picked from AllObjects, which includes inactive objects.
  for (SceneObject* o : h->AllObjects())
    if (o->name == "M2") m2 = o;
  ASSERT_NE(m2, nullptr);
  EXPECT_FALSE(m2->activeSelf());
  EXPECT_EQ(g1->partner.get(), m2->GetComponent<Gadget>());
  // Overriding a reference replaces the prefab's value, and the new path is looked up in the
  // scene, not inside the copy.
  EXPECT_EQ(m2->GetComponent<Gadget>()->door.get(), h->Find("Exit"));
}
