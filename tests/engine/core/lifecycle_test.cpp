// The frame contract: creation and hook order, Start before the first Update, deferred
// destroy, objects that survive scene loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/runtime.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

std::vector<std::string> journal;

class Probe : public Component {
  SCRIBBALL_TYPE(Probe)
 public:
  static void Describe(TypeBuilder<Probe>& t) { t.Field("label", &Probe::label); }
  std::string label = "?";
  void Note(const char* hook) { journal.push_back(label + "." + hook); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool) override { Note("OnApplicationPause"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterType<Probe>();
    journal.clear();
  }
};

std::vector<std::string> Only(const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& j : journal)
    if (j.size() >= suffix.size() &&
        j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(j);
  return out;
}

// The journal without FixedUpdate lines (their number depends on the accumulator).
std::vector<std::string> NoFixed() {
  std::vector<std::string> out;
  for (auto& j : journal)
    if (j.find("FixedUpdate") == std::string::npos) out.push_back(j);
  return out;
}

}  // namespace

TEST_F(LifecycleTest, SceneObjectsAreCreatedDepthFirstInFileOrder) {
  ScratchAssets assets;
  assets.Write("scenes/Order.json", R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "A1"}, {"type": "Probe", "label": "A2"}],
     "children": [{"name": "A/child", "components": [{"type": "Probe", "label": "Ac"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "Probe", "label": "Off"}]},
    {"name": "B", "components": [{"type": "Probe", "label": "B"}]}
  ]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Order"), "");
  EXPECT_EQ(journal,
            (std::vector<std::string>{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable",
                                      "Ac.Awake", "Ac.OnEnable", "B.Awake", "B.OnEnable"}));
  journal.clear();
  h.Step();
  // Start of all before any Update; the inactive object gets nothing.
  EXPECT_EQ(Only("Start"),
            (std::vector<std::string>{"A1.Start", "A2.Start", "Ac.Start", "B.Start"}));
  auto firstUpdate = std::find(journal.begin(), journal.end(), "A1.Update");
  auto lastStart = std::find(journal.begin(), journal.end(), "B.Start");
  EXPECT_LT(lastStart, firstUpdate);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "Off.Awake"), 0);

  // An inactive object's components wake when it first becomes active.
  journal.clear();
  h->Find("B");  // lookups skip inactive objects
  EXPECT_EQ(h->Find("Off"), nullptr);
  for (SceneObject* o : h->AllObjects())
    if (o->name == "Off") o->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"Off.Awake", "Off.OnEnable"}));
}

TEST_F(LifecycleTest, FrameRunsFixedUpdateUpdateLateUpdateInOrder) {
  Harness h;
  SceneObject* o = h.Create("o");
  o->AddComponent<Probe>()->label = "p";  // label set after Awake: the first lines say "?"
  journal.clear();
  h.Step(1, 0.04f);  // two fixed steps of 0.02 s
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.FixedUpdate",
                                               "p.Update", "p.LateUpdate"}));
  journal.clear();
  h.Step(1, 0.01f);  // not a whole fixed step yet
  EXPECT_EQ(NoFixed(), (std::vector<std::string>{"p.Update", "p.LateUpdate"}));
  journal.clear();
  h.Step(1, 0.01f);  // the accumulator now holds one step
  EXPECT_EQ(Only("FixedUpdate").size(), 1u);
}

TEST_F(LifecycleTest, DestroyIsDeferredButDeadAtOnce) {
  Harness h;
  SceneObject* o = h.Create("doomed");
  auto* p = o->AddComponent<Probe>();
  p->label = "d";
  h.Create("child", o->transform())->AddComponent<Probe>()->label = "c";
  h.Step();
  Ref<SceneObject> ref(o);
  Ref<Probe> pref(p);
  journal.clear();
  h->Destroy(o);
  EXPECT_TRUE(ref.held());
  EXPECT_FALSE(ref.alive());
  EXPECT_FALSE(pref.alive());
  EXPECT_TRUE(journal.empty());  // hooks run at the end of the frame
  h.Step();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"d.OnDisable", "d.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
  // The memory is gone now: still held, never alive again, get() is null.
  EXPECT_TRUE(ref.held());
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(h->Find("doomed"), nullptr);
  Ref<SceneObject> never;
  EXPECT_FALSE(never.held());
}

TEST_F(LifecycleTest, SingleLoadReplacesSceneNextFrameAndKeepsSurvivors) {
  ScratchAssets assets;
  assets.Write("scenes/First.json",
               R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "K"}]},
                               {"name": "Old", "components": [{"type": "Probe", "label": "O"}]}]})");
  assets.Write(
      "scenes/Second.json",
      R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "N"}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("First"), "");
  h->DontDestroyOnLoad(h->Find("Keeper"));
  h.Step();
  journal.clear();
  h->LoadScene("Second");
  EXPECT_EQ(h->activeSceneName(), "First");  // not before the next frame
  EXPECT_TRUE(journal.empty());
  h.Step();
  EXPECT_EQ(h->activeSceneName(), "Second");
  std::vector<std::string> expected{"O.OnDisable", "O.OnDestroy", "N.Awake", "N.OnEnable",
                                    "N.Start"};
  std::vector<std::string> got;
  for (auto& j : journal)
    if (j[0] != 'K' && j.find("Update") == std::string::npos) got.push_back(j);
  EXPECT_EQ(got, expected);
  EXPECT_NE(h->Find("Keeper"), nullptr);
  EXPECT_EQ(Only("K.OnDestroy").size(), 0u);
  EXPECT_EQ(h->Find("Old"), nullptr);
}

namespace {

// Creates a copy of itself during its first Update, so the copy is born mid-frame.
class Spawner : public Component {
  SCRIBBALL_TYPE(Spawner)
 public:
  static void Describe(TypeBuilder<Spawner>&) {}
  Probe* spawned = nullptr;
  void Update() override {
    if (spawned) return;
    SceneObject* o = Runtime::Current()->CreateObject("spawned");
    spawned = o->AddComponent<Probe>();
    spawned->label = "s";
  }
};

// Runs an action from one of its hooks.
class Actor : public Component {
  SCRIBBALL_TYPE(Actor)
 public:
  static void Describe(TypeBuilder<Actor>&) {}
  std::function<void(Actor&)> onAwake, onUpdate, onDestroy;
  void Awake() override {
    if (onAwake) onAwake(*this);
  }
  void Update() override {
    if (onUpdate) onUpdate(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

// A lazily created service that keeps itself in a class-wide strong slot.
class Service : public Component {
  SCRIBBALL_TYPE(Service)
 public:
  static void Describe(TypeBuilder<Service>& t) { t.Field("count", &Service::count); }
  int count = 0;
  std::vector<int> history;
  static std::shared_ptr<Service>& Slot() {
    static std::shared_ptr<Service> slot;
    return slot;
  }
  static Service* Instance() {
    if (!Slot()) {
      SceneObject* o = Runtime::Current()->CreateObject("Service");
      o->AddComponent<Service>();
      Slot() = std::static_pointer_cast<Service>(o->components().back());
    }
    return Slot().get();
  }
};

// Sees its own placement when it wakes.
class PlacementProbe : public Component {
  SCRIBBALL_TYPE(PlacementProbe)
 public:
  static void Describe(TypeBuilder<PlacementProbe>&) {}
  Vector3 awakePosition{-1, -1, -1};
  float awakeRotation = -1;
  void Awake() override {
    awakePosition = transform()->position();
    awakeRotation = transform()->rotation();
  }
};

}  // namespace

TEST_F(LifecycleTest, SurvivorsKeepRunningThroughASceneLoadWithoutNewHooks) {
  ScratchAssets assets;
  assets.Write("scenes/One.json",
               R"({"objects": [{"name": "Keeper", "components": [{"type": "Probe", "label": "K"}],
                                "children": [{"name": "KeptChild", "components": [{"type": "Probe", "label": "Kc"}]}]},
                               {"name": "Old", "components": [{"type": "Probe", "label": "O"}]}]})");
  assets.Write("scenes/Two.json",
               R"({"objects": [{"name": "N1", "components": [{"type": "Probe", "label": "N1"}]},
                               {"name": "N2", "components": [{"type": "Probe", "label": "N2"}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("One"), "");
  h->DontDestroyOnLoad(h->Find("Keeper"));
  h.Step();
  journal.clear();
  h->LoadScene("Two");
  h.Step();
  // The old scene goes, the new one wakes, then the frame runs for everybody; the
  // survivors get no second Awake, Start or any teardown.
  EXPECT_EQ(NoFixed(),
            (std::vector<std::string>{"O.OnDisable", "O.OnDestroy", "N1.Awake", "N1.OnEnable",
                                      "N2.Awake", "N2.OnEnable", "N1.Start", "N2.Start", "K.Update",
                                      "Kc.Update", "N1.Update", "N2.Update", "K.LateUpdate",
                                      "Kc.LateUpdate", "N1.LateUpdate", "N2.LateUpdate"}));
  EXPECT_EQ(h->Find("Keeper/KeptChild")->name, "KeptChild");
  EXPECT_EQ(h->activeSceneName(), "Two");
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
  Harness h;
  auto* spawner = h.Create("spawner")->AddComponent<Spawner>();
  h.Step();
  ASSERT_NE(spawner->spawned, nullptr);
  // Woken at once, but no Start, Update or LateUpdate in the frame it was born in.
  EXPECT_EQ(journal, (std::vector<std::string>{"?.Awake", "?.OnEnable"}));
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(), (std::vector<std::string>{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationAndEnablingRunTheirHooks) {
  Harness h;
  SceneObject* parent = h.Create("parent");
  parent->AddComponent<Probe>()->label = "p";
  SceneObject* child = h.Create("child", parent->transform());
  auto* c = child->AddComponent<Probe>();
  c->label = "c";
  h.Step(1, 0.01f);
  journal.clear();

  parent->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_TRUE(journal.empty());  // an inactive tree gets no frame hooks

  child->SetActive(false);  // inside an inactive parent: nothing changes in the hierarchy
  parent->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnEnable"}));
  journal.clear();
  child->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable"}));
  journal.clear();

  c->SetEnabled(false);
  c->SetEnabled(false);  // twice: one hook
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_FALSE(c->IsActiveAndEnabled());
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(), (std::vector<std::string>{"p.Update", "p.LateUpdate"}));
  journal.clear();
  c->SetEnabled(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable"}));

  // Enabling a component on an inactive object only sets the switch.
  journal.clear();
  parent->SetActive(false);
  c->SetEnabled(false);
  c->SetEnabled(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
}

TEST_F(LifecycleTest, ComponentsOfAnInactiveObjectWakeAndStartOnFirstActivation) {
  Harness h;
  SceneObject* o = h.Create("later");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  p->label = "L";
  auto* disabled = o->AddComponent<Probe>();
  disabled->label = "D";
  disabled->SetEnabled(false);
  h.Step();
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  // A disabled component still wakes, but gets no OnEnable and no Start until enabled.
  EXPECT_EQ(journal, (std::vector<std::string>{"L.Awake", "L.OnEnable", "D.Awake"}));
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(), (std::vector<std::string>{"L.Start", "L.Update", "L.LateUpdate"}));
  journal.clear();
  o->SetActive(false);
  o->SetActive(true);
  disabled->SetEnabled(true);
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(),
            (std::vector<std::string>{"L.OnDisable", "L.OnEnable", "D.OnEnable", "D.Start",
                                      "L.Update", "D.Update", "L.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, ChangesMadeDuringAPassKeepTheWakingOrder) {
  Harness h;
  SceneObject* one = h.Create("one");
  one->AddComponent<Probe>()->label = "1";
  auto* driver = h.Create("driver")->AddComponent<Actor>();
  SceneObject* three = h.Create("three");
  three->AddComponent<Probe>()->label = "3";
  SceneObject* four = h.Create("four");
  four->AddComponent<Probe>()->label = "4";
  SceneObject* five = h.Create("five");
  five->AddComponent<Probe>()->label = "5";
  h.Step(1, 0.01f);
  four->SetActive(false);
  bool acted = false;
  driver->onUpdate = [&](Actor&) {
    if (acted) return;
    acted = true;
    one->SetActive(false);                                    // before the driver: its Update ran
    three->SetActive(false);                                  // after it: skipped from here on
    four->SetActive(true);                                    // after it, back: runs in this pass
    five->transform()->SetParent(three->transform(), false);  // under an inactive parent
    h.Create("added")->AddComponent<Probe>()->label = "n";    // woken now: next frame
  };
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(), (std::vector<std::string>{"1.Update", "1.OnDisable", "3.OnDisable",
                                                 "4.OnEnable", "5.OnDisable", "?.Awake",
                                                 "?.OnEnable", "4.Update", "4.LateUpdate"}));
  EXPECT_FALSE(five->activeInHierarchy());

  // Back again: each keeps the place it woke in, the newcomer comes last.
  one->SetActive(true);
  three->SetActive(true);
  EXPECT_TRUE(five->activeInHierarchy());
  journal.clear();
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(),
            (std::vector<std::string>{"n.Start", "1.Update", "3.Update", "4.Update", "5.Update",
                                      "n.Update", "1.LateUpdate", "3.LateUpdate", "4.LateUpdate",
                                      "5.LateUpdate", "n.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  Harness h;
  SceneObject* o = h.Create("holder");
  auto* a = o->AddComponent<Probe>();
  a->label = "a";
  auto* b = o->AddComponent<Probe>();
  b->label = "b";
  h.Step(1, 0.01f);
  journal.clear();
  Ref<Probe> ref(a);
  h->Destroy(a);
  EXPECT_FALSE(ref.alive());
  EXPECT_TRUE(ref.held());
  EXPECT_EQ(o->GetComponent<Probe>(), b);  // gone from lookups at once
  h.Step(1, 0.01f);
  EXPECT_EQ(NoFixed(),
            (std::vector<std::string>{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->components().size(), 2u);  // the transform and b
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(ref.peek(), nullptr);  // nothing owns it any more
  // A transform is never destroyed on its own.
  h->Destroy(o->transform());
  EXPECT_FALSE(o->transform()->IsDestroyed());
  EXPECT_TRUE(engine::Log::Contains("a transform cannot be destroyed on its own"));
}

TEST_F(LifecycleTest, DestroyInsideHooks) {
  Harness h;
  // Destroyed in its own Awake: the components after it never wake, none gets a hook.
  SceneObject* o = h.Create("o");
  o->SetActive(false);
  auto* actor = o->AddComponent<Actor>();
  actor->onAwake = [](Actor& a) { Destroy(a.sceneObject()); };
  o->AddComponent<Probe>()->label = "x";
  o->SetActive(true);
  EXPECT_TRUE(o->IsDestroyed());
  h.Step(1, 0.01f);
  EXPECT_TRUE(journal.empty());

  // Destroying another object and itself inside Update, and a third one inside OnDestroy.
  journal.clear();
  SceneObject* victim = h.Create("victim");
  victim->AddComponent<Probe>()->label = "v";
  SceneObject* chained = h.Create("chained");
  chained->AddComponent<Probe>()->label = "ch";
  SceneObject* killer = h.Create("killer");
  auto* k = killer->AddComponent<Actor>();
  k->onUpdate = [victim](Actor& a) {
    Destroy(victim);
    Destroy(a.sceneObject());
    EXPECT_EQ(Find("victim"), nullptr);
  };
  k->onDestroy = [chained](Actor&) { Destroy(chained); };
  h.Step(1, 0.01f);
  EXPECT_EQ(h->Find("killer"), nullptr);
  EXPECT_EQ(h->Find("chained"), nullptr);  // destroyed during the flush, flushed too
  std::vector<std::string> teardown;
  for (auto& j : journal)
    if (j.find("Destroy") != std::string::npos || j.find("Disable") != std::string::npos)
      teardown.push_back(j);
  EXPECT_EQ(teardown, (std::vector<std::string>{"v.OnDisable", "v.OnDestroy", "ch.OnDisable",
                                                "ch.OnDestroy"}));
  // The victim had its Update in this frame only if it came before the killer.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "v.Update"), 1);
}

TEST_F(LifecycleTest, RefsToComponentsFollowTheirLifetime) {
  Harness h;
  SceneObject* o = h.Create("o");
  auto* p = o->AddComponent<Probe>();
  Ref<Probe> ref(p);
  Ref<Component> base(ref);
  EXPECT_TRUE(ref.alive());
  EXPECT_EQ(ref.get(), p);
  EXPECT_EQ(base.get(), p);
  h->Destroy(o);
  // Present but dead: the memory is still there until the frame ends.
  EXPECT_TRUE(ref.held());
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(ref.peek(), p);
  EXPECT_FALSE(static_cast<bool>(ref));
  h.Step();
  EXPECT_TRUE(ref.held());
  EXPECT_EQ(ref.peek(), nullptr);
  EXPECT_FALSE(base.alive());
  // A raw object that nothing owns through a shared pointer is held but never alive.
  Probe loose;
  Ref<Probe> looseRef(&loose);
  EXPECT_TRUE(looseRef.held());
  EXPECT_FALSE(looseRef.alive());
  ref.reset();
  EXPECT_FALSE(ref.held());
}

TEST_F(LifecycleTest, StrongSlotKeepsADestroyedServiceUsable) {
  ScratchAssets assets;
  assets.Write("scenes/A.json", R"({"objects": []})");
  assets.Write("scenes/B.json", R"({"objects": []})");
  Harness h(assets.path());
  Service::Slot().reset();
  ASSERT_EQ(h.LoadScene("A"), "");
  Service* s = Service::Instance();
  s->count = 7;
  s->history = {1, 2, 3};
  Ref<Service> weak(s);
  h->LoadScene("B");
  h.Step();
  // The scene and the object are gone; the slot still answers with the same service,
  // fields intact, and nothing in it points at freed memory.
  EXPECT_FALSE(weak.alive());
  EXPECT_EQ(Service::Instance(), s);
  EXPECT_EQ(s->count, 7);
  EXPECT_EQ(s->history, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(s->IsDestroyed());
  EXPECT_EQ(s->sceneObject(), nullptr);
  EXPECT_EQ(s->transform(), nullptr);
  EXPECT_EQ(s->GetComponent<Service>(), nullptr);
  EXPECT_FALSE(s->CompareTag("Untagged"));
  EXPECT_EQ(s->StartRoutine(Routine{}), 0u);
  s->SetEnabled(false);

  // The same for a component destroyed on its own before its object goes.
  SceneObject* o = h.Create("holder");
  o->AddComponent<Service>();
  auto held = std::static_pointer_cast<Service>(o->components().back());
  h->Destroy(held.get());
  h.Step();
  h->Destroy(o);
  h.Step();
  EXPECT_EQ(held->sceneObject(), nullptr);
  EXPECT_EQ(held->transform(), nullptr);
  Service::Slot().reset();
}

TEST_F(LifecycleTest, PrefabInstancedAtAPlacementWakesThere) {
  ScratchAssets assets;
  assets.Write(
      "prefabs/Marker.json",
      R"({"name": "Marker", "transform": {"position": [9, 9]}, "components": [{"type": "PlacementProbe"}]})");
  Harness h(assets.path());
  RegisterType<PlacementProbe>();
  auto prefab = h->resources().Load<Prefab>("Marker");
  ASSERT_NE(prefab, nullptr);
  SceneObject* parent = h.Create("parent");
  parent->transform()->localPosition = {10, 0, 0};
  parent->transform()->localRotation = 90;

  SceneObject* o = engine::Instantiate(*prefab, Vector3{3, 4, 0}, 30.0f);
  auto* probe = o->GetComponent<PlacementProbe>();
  EXPECT_EQ(probe->awakePosition, (Vector3{3, 4, 0}));
  EXPECT_FLOAT_EQ(probe->awakeRotation, 30);

  // Under a parent the placement is still in world space.
  SceneObject* child = engine::Instantiate(*prefab, Vector3{3, 4, 0}, 30.0f, parent->transform());
  auto* cp = child->GetComponent<PlacementProbe>();
  EXPECT_NEAR(cp->awakePosition.x, 3, 1e-4);
  EXPECT_NEAR(cp->awakePosition.y, 4, 1e-4);
  EXPECT_NEAR(cp->awakeRotation, 30, 1e-4);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_NEAR(child->transform()->position().x, 3, 1e-4);
}

TEST_F(LifecycleTest, ObjectCreatedWhileASceneUnloadsGoesWithIt) {
  ScratchAssets assets;
  assets.Write("scenes/A.json", R"({"objects": [{"name": "a"}]})");
  assets.Write("scenes/B.json", R"({"objects": []})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("A"), "");
  auto* actor = h->Find("a")->AddComponent<Actor>();
  actor->onDestroy = [](Actor&) {
    Runtime::Current()->CreateObject("debris")->AddComponent<Probe>()->label = "d";
  };
  h.Step();
  journal.clear();
  h->LoadScene("B");
  h.Step();
  EXPECT_EQ(h->Find("debris"), nullptr);
  // The debris woke, and went down with the scene it was born into.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"?.Awake", "?.OnEnable", "d.OnDisable", "d.OnDestroy"}));
  journal.clear();
  h->Pause(true);
  EXPECT_TRUE(journal.empty());
}
