// The frame contract: creation and hook order, Start before the first Update, deferred
// destroy, objects that survive scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    if (j.size() >= suffix.size() && j.compare(j.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(j);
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
  EXPECT_EQ(journal, (std::vector<std::string>{"A1.Awake", "A1.OnEnable", "A2.Awake", "A2.OnEnable",
                                               "Ac.Awake", "Ac.OnEnable", "B.Awake", "B.OnEnable"}));
  journal.clear();
  h.Step();
  // Start of all before any Update; the inactive object gets nothing.
  EXPECT_EQ(Only("Start"), (std::vector<std::string>{"A1.Start", "A2.Start", "Ac.Start", "B.Start"}));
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
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.FixedUpdate", "p.Update",
                                               "p.LateUpdate"}));
  journal.clear();
  h.Step(1, 0.01f);  // not a whole fixed step yet
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Update", "p.LateUpdate"}));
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
  EXPECT_EQ(journal, (std::vector<std::string>{"d.OnDisable", "d.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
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
  assets.Write("scenes/Second.json", R"({"objects": [{"name": "New", "components": [{"type": "Probe", "label": "N"}]}]})");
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
  std::vector<std::string> expected{"O.OnDisable", "O.OnDestroy", "N.Awake", "N.OnEnable", "N.Start"};
  std::vector<std::string> got;
  for (auto& j : journal)
    if (j[0] != 'K' && j.find("Update") == std::string::npos) got.push_back(j);
  EXPECT_EQ(got, expected);
  EXPECT_NE(h->Find("Keeper"), nullptr);
  EXPECT_EQ(Only("K.OnDestroy").size(), 0u);
  EXPECT_EQ(h->Find("Old"), nullptr);
}
