// The four singleton bases across scene loads: which component becomes the instance,
// what survives, and held-but-destroyed instances versus live ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "framework/core/editor_singleton.hpp"
#include "framework/core/zo_manager_singleton.hpp"
#include "framework/core/zo_mono_singleton.hpp"
#include "framework/core/zo_singleton.hpp"
#include "tests/support/harness.hpp"

using engine::Log;
using engine::LogLevel;
using engine::SceneObject;
using engine::TypeBuilder;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// The label comes from the scene JSON, so a test can tell which copy holds the slot: "a", "b" and
// "c" name three competing managers.
class ProbeManager : public framework::ZoManagerSingleton<ProbeManager> {
  SCRIBBALL_TYPE(ProbeManager)
 public:
  static void Describe(TypeBuilder<ProbeManager>& t) { t.Field("label", &ProbeManager::label); }
  std::string label;
};

// Rides along on a manager's scene object.
class Passenger : public engine::Component {
  SCRIBBALL_TYPE(Passenger)
 public:
  static void Describe(TypeBuilder<Passenger>&) {}
};

// Same shape as the manager probe, but on the base whose slot goes to the newest component, so the
// label shows which one took it last.
class ProbePanel : public framework::ZoSingleton<ProbePanel> {
  SCRIBBALL_TYPE(ProbePanel)
 public:
  static void Describe(TypeBuilder<ProbePanel>& t) { t.Field("label", &ProbePanel::label); }
  std::string label;
};

// Unlike the other probes it has no described fields and is not registered in SetUp, because no
// scene file names it; the tests get it through instance() or Initialize().
class ProbeService : public framework::ZoMonoSingleton<ProbeService> {
 public:
  int uses = 0;
  // Reads the slot directly, because going through instance() would create a service when none
  // exists and so change what is being asked. A held but destroyed service gives false, as an
  // empty slot does.
  static bool Live() { return _instance && !_instance->IsDestroyed(); }
};

class ProbeSettings : public framework::EditorSingleton<ProbeSettings> {
  SCRIBBALL_TYPE(ProbeSettings)
 public:
  static void Describe(TypeBuilder<ProbeSettings>& t) { t.Field("level", &ProbeSettings::level); }
  // The default of 1 differs from the levels the tests write to file (4 and 2), so a loaded value
  // cannot be mistaken for an untouched one.
  int level = 1;
};

// The instances sit in static class state that outlives a test, so the state is reset both before
// and after each one. The scratch assets belong to the fixture object, which googletest builds
// anew for each test.
class SingletonBasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Scene and resource files refer to these classes by their "type" string, so they are
    // registered before a test loads anything.
    engine::RegisterType<ProbeManager>();
    engine::RegisterType<Passenger>();
    engine::RegisterType<ProbePanel>();
    engine::RegisterType<ProbeSettings>();
    Reset();
    // A scene without objects: switching to it unloads the previous scene and adds nothing that
    // could take a slot.
    assets.Write("scenes/Empty.json", R"({"objects": []})");
  }
  void TearDown() override { Reset(); }
  static void Reset() {
    ProbeManager::ResetClassStateForTests();
    ProbePanel::ResetClassStateForTests();
    ProbeService::ResetClassStateForTests();
    ProbeSettings::ResetClassStateForTests();
  }
  // Loads a scene the way screens do: requested now, in effect at the next frame.
  static void Switch(Harness& h, const std::string& scene) {
    h->LoadScene(scene);
    h.Step();
    // A failed ASSERT here returns from Switch only; the calling test carries on with its next
    // line.
    ASSERT_EQ(h->activeSceneName(), scene);
  }

  ScratchAssets assets;
};

// Searches what AllObjects() lists and returns the first match, or null. The manager test relies
// on a destroyed object being left out even while its scene still holds it.
SceneObject* FindAny(Harness& h, const std::string& name) {
  for (SceneObject* o : h->AllObjects())
    if (o->name == name) return o;
  return nullptr;
}

}  // namespace

// Passenger shows that the whole object goes and not just the surplus manager. In "C" it stands
// before the manager, so the order of components is covered too.
TEST_F(SingletonBasesTest, FirstManagerStaysForTheRunAndLaterCopiesRemoveTheirWholeObject) {
  assets.Write("scenes/First.json", R"({"objects": [
    {"name": "A", "components": [{"type": "ProbeManager", "label": "a"}, {"type": "Passenger"}]},
    {"name": "B", "components": [{"type": "ProbeManager", "label": "b"}, {"type": "Passenger"}]}
  ]})");
  assets.Write("scenes/Second.json", R"({"objects": [
    {"name": "C", "components": [{"type": "Passenger"}, {"type": "ProbeManager", "label": "c"}]}
  ]})");
  Harness h(assets.path());
  // The harness's own LoadScene takes effect at once and returns an error text, empty on success;
  // no Step is needed before looking at the instance.
  ASSERT_EQ(h.LoadScene("First"), "");
  ASSERT_TRUE(ProbeManager::instance);
  EXPECT_EQ(ProbeManager::instance->label, "a");
  SceneObject* a = ProbeManager::instance->sceneObject();
  // The winner has been moved out of the scene that loaded it, which is why the later switches
  // leave it alone.
  EXPECT_EQ(a->scene(), h->persistentScene());
  // B is destroyed at once with everything on it, and leaves the scene at the frame's end.
  SceneObject* b = nullptr;
  // Goes through the scene's own list because FindAny does not return destroyed objects, and the
  // test needs "B" in the state between destruction and removal.
  for (auto& o : h->activeScene()->objects())
    if (o->name == "B") b = o.get();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->IsDestroyed());
  for (auto& c : b->components()) EXPECT_TRUE(c->IsDestroyed());
  EXPECT_EQ(FindAny(h, "B"), nullptr);
  h.Step();
  // Nothing is left: "A" moved to the persistent scene and "B" was removed at the end of the
  // frame.
  EXPECT_TRUE(h->activeScene()->objects().empty());

  Switch(h, "Second");
  EXPECT_EQ(ProbeManager::instance->label, "a");
  EXPECT_FALSE(ProbeManager::instance->IsDestroyed());
  EXPECT_EQ(h->Find("A"), a);
  EXPECT_EQ(FindAny(h, "C"), nullptr);

  // Loading the first scene again brings two more copies; both go.
  Switch(h, "First");
  EXPECT_EQ(ProbeManager::instance->label, "a");
  EXPECT_EQ(FindAny(h, "B"), nullptr);
  int managers = 0;
  // Counts components instead of names, since the reloaded copy of "A" has the same name as the
  // survivor.
  for (SceneObject* o : h->AllObjects())
    if (o->GetComponent<ProbeManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

// Both managers come from the same file and carry the label "first", so the label cannot tell them
// apart. The replacement shows in the instance not being destroyed and in "M" being found again.
TEST_F(SingletonBasesTest, ADestroyedManagerLetsTheNextOneTakeOver) {
  assets.Write("scenes/One.json", R"({"objects": [
    {"name": "M", "components": [{"type": "ProbeManager", "label": "first"}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("One"), "");
  h->Destroy(ProbeManager::instance->sceneObject());
  // Lets the destruction finish before the scene is requested again, so the new "M" meets a slot
  // whose holder is already gone.
  h.Step();
  Switch(h, "One");
  EXPECT_EQ(ProbeManager::instance->label, "first");
  EXPECT_FALSE(ProbeManager::instance->IsDestroyed());
  EXPECT_NE(h->Find("M"), nullptr);
}

TEST_F(SingletonBasesTest, LastCreatedSingletonWinsAndStaysHeldAfterItsScene) {
  assets.Write("scenes/Panels.json", R"({"objects": [
    {"name": "P1", "components": [{"type": "ProbePanel", "label": "one"}]},
    {"name": "P2", "components": [{"type": "ProbePanel", "label": "two"}]}
  ]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Panels"), "");
  ASSERT_TRUE(ProbePanel::instance);
  EXPECT_EQ(ProbePanel::instance->label, "two");
  EXPECT_NE(h->Find("P1"), nullptr);  // the first one is not removed

  // A component added by code takes the slot just as one loaded from a scene does: "two" gives way
  // to "three".
  h.Create("P3")->AddComponent<ProbePanel>()->label = "three";
  EXPECT_EQ(ProbePanel::instance->label, "three");

  Switch(h, "Empty");
  ASSERT_TRUE(ProbePanel::instance);  // nothing clears the slot
  EXPECT_TRUE(ProbePanel::instance->IsDestroyed());
  // The link to the scene object is cut while the component's own fields stay readable, so a
  // holder must check IsDestroyed() before going further than the fields.
  EXPECT_EQ(ProbePanel::instance->sceneObject(), nullptr);
  EXPECT_EQ(ProbePanel::instance->label, "three");
}

TEST_F(SingletonBasesTest, ServiceIsCreatedOnFirstUseOnAnObjectNamedAfterItsClass) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Empty"), "");
  ProbeService* service = ProbeService::instance();
  ASSERT_NE(service, nullptr);
  SceneObject* host = h->Find("ProbeService");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetComponent<ProbeService>(), service);
  EXPECT_EQ(host->scene(), h->activeScene());  // not marked to survive
  // A second access must return the same pointer; the count of hosts below confirms that it did
  // not add another object either.
  EXPECT_EQ(ProbeService::instance(), service);
  int hosts = 0;
  for (SceneObject* o : h->AllObjects())
    if (o->name == "ProbeService") ++hosts;
  EXPECT_EQ(hosts, 1);
}

TEST_F(SingletonBasesTest, InitializeAnnouncesANewInstanceInRedOnce) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Empty"), "");
  // Drops whatever start-up and scene loading wrote, so that the comparison below can demand the
  // exact list of lines.
  Log::Clear();
  ProbeService::Initialize();
  ASSERT_NE(h->Find("ProbeService"), nullptr);
  // The service is live by now, so this call adds no second line.
  ProbeService::Initialize();
  EXPECT_EQ(Log::Texts(LogLevel::INFO),
            (std::vector<std::string>{"<color=#ff0000ff>ProbeService Initialized!</color>"}));
  EXPECT_TRUE(Log::Texts(LogLevel::WARNING).empty());
}

TEST_F(SingletonBasesTest, ServiceWhoseSceneIsGoneIsStillReturnedButNotLive) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Empty"), "");
  ProbeService* service = ProbeService::instance();
  // A marker: a freshly made service would have 0 here, so reading 7 later proves that the old
  // component came back.
  service->uses = 7;
  // Loads the same scene again, which still replaces it; the service's host belonged to the old
  // one and goes with it.
  Switch(h, "Empty");

  // Held: the same destroyed component comes back with its fields; nothing new is made.
  EXPECT_EQ(ProbeService::instance(), service);
  EXPECT_TRUE(service->IsDestroyed());
  EXPECT_EQ(service->uses, 7);
  EXPECT_EQ(FindAny(h, "ProbeService"), nullptr);
  EXPECT_FALSE(ProbeService::Live());

  // Not live: Initialize announces again, every time, and still makes nothing new.
  Log::Clear();
  ProbeService::Initialize();
  ProbeService::Initialize();
  const std::string line = "<color=#ff0000ff>ProbeService Initialized!</color>";
  // Two calls give two lines, where a live service would have given none, because the check is for
  // a live instance and not for a filled slot.
  EXPECT_EQ(Log::Texts(LogLevel::INFO), (std::vector<std::string>{line, line}));
  EXPECT_EQ(ProbeService::instance(), service);
  EXPECT_EQ(FindAny(h, "ProbeService"), nullptr);
}

TEST_F(SingletonBasesTest, DataAssetLoadsByClassNameOnceAndStaysAcrossScenes) {
  assets.Write("resources/ProbeSettings.json", R"({"type": "ProbeSettings", "level": 4})");
  Harness h(assets.path());
  EXPECT_EQ(ProbeSettings::resourceName(), "ProbeSettings");
  ProbeSettings* settings = ProbeSettings::instance();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->level, 4);
  // Changed in memory only. Reading the file again would give 4, so the 9 expected after the scene
  // switch proves that the asset was kept.
  settings->level = 9;
  Switch(h, "Empty");
  EXPECT_EQ(ProbeSettings::instance(), settings);
  EXPECT_EQ(ProbeSettings::instance()->level, 9);
}

TEST_F(SingletonBasesTest, MissingDataAssetIsNoneOnEveryAccessUntilItExists) {
  Harness h(assets.path());
  Log::Clear();
  EXPECT_EQ(ProbeSettings::instance(), nullptr);
  // Asked twice to show that the first miss leaves no trace: no stored result and no log line.
  EXPECT_EQ(ProbeSettings::instance(), nullptr);
  EXPECT_TRUE(Log::Lines().empty());  // not reported
  // Nothing was stored, so a later access tries again.
  assets.Write("resources/ProbeSettings.json", R"({"type": "ProbeSettings", "level": 2})");
  ASSERT_NE(ProbeSettings::instance(), nullptr);
  EXPECT_EQ(ProbeSettings::instance()->level, 2);
}
