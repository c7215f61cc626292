// Reflection: every field kind read from a file and written back, enumerations,
// references by path, prefab overrides, cloning a live tree, data assets loaded by class
// name, button bindings and the JSON picture of a tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/data_asset.hpp"
#include "engine/core/log.hpp"
#include "engine/core/prefab.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/render/material.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// The jump to 7 makes a value differ from its position in the list, so code that confused the two
// would be caught. It also leaves numbers such as 5 without a name.
enum class Weather { SUN, RAIN, SNOW = 7 };

}  // namespace

// The pairs repeat the enumerators by hand. An enumerator added above without a pair here would
// have no name to be read by and would be written as its number, as 5 is in the enumeration test.
SCRIBBALL_ENUM_NAMES(Weather, {"SUN", 0}, {"RAIN", 1}, {"SNOW", 7})

namespace {

// A data asset of the kind levels use: plain values plus a reference to another asset.
class Forecast : public DataAsset {
  SCRIBBALL_TYPE(Forecast)
 public:
  // The strings are the keys used in the JSON files. Because next refers to another Forecast,
  // files can form chains and cycles, which the data asset test relies on.
  static void Describe(TypeBuilder<Forecast>& t) {
    t.Field("title", &Forecast::title)
        .Field("days", &Forecast::days)
        .Field("next", &Forecast::next);
  }
  std::string title;
  std::vector<Weather> days;
  std::shared_ptr<Forecast> next;
};

// A second data asset class, needed to check what happens when a file holds a valid asset of
// another class than the one asked for.
class Almanac : public DataAsset {
  SCRIBBALL_TYPE(Almanac)
 public:
  static void Describe(TypeBuilder<Almanac>& t) { t.Field("year", &Almanac::year); }
  int year = 0;
};

// Holds one field for each kind of value the tests cover, plus methods for button bindings. The
// same description serves reading, writing and cloning, so a new field kind is covered by adding
// it here and to kFullComponent.
class Everything : public Component {
  SCRIBBALL_TYPE(Everything)
 public:
  // The order of these calls matters: DescribeTree writes fields in this order, and the last test
  // expects flag and number right after type and enabled. numberAtAwake is left out on purpose of
  // the description, so it is not read from files, and a clone's value comes from its own Awake.
  static void Describe(TypeBuilder<Everything>& t) {
    t.Field("flag", &Everything::flag)
        .Field("number", &Everything::number)
        .Field("ratio", &Everything::ratio)
        .Field("text", &Everything::text)
        .Field("weather", &Everything::weather)
        .Field("v2", &Everything::v2)
        .Field("v3", &Everything::v3)
        .Field("v4", &Everything::v4)
        .Field("tint", &Everything::tint)
        .Field("numbers", &Everything::numbers)
        .Field("points", &Everything::points)
        .Field("labels", &Everything::labels)
        .Field("target", &Everything::target)
        .Field("targets", &Everything::targets)
        .Field("peer", &Everything::peer)
        .Field("where", &Everything::where)
        .Field("forecast", &Everything::forecast)
        .Field("spawn", &Everything::spawn)
        .Field("material", &Everything::material)
        .Method("Bump", &Everything::Bump)
        .Method("Add", &Everything::Add)
        .Method("Scale", &Everything::Scale)
        .Method("Rename", &Everything::Rename)
        .Method("Flip", &Everything::Flip);
  }
  bool flag = false;
  int number = 0;
  float ratio = 0;
  std::string text;
  Weather weather = Weather::SUN;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Color tint;
  std::vector<int> numbers;
  std::vector<Vector2> points;
  std::vector<std::string> labels;
  // Ref fields point at objects or components in the scene and are written as object paths. The
  // shared_ptr fields further down point at assets and are written as asset names.
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> targets;
  Ref<Everything> peer;
  Ref<Transform> where;
  std::shared_ptr<Forecast> forecast;
  std::shared_ptr<Prefab> spawn;
  std::shared_ptr<Material> material;
  // What Awake saw: fields are set before the hooks run.
  int numberAtAwake = -1;
  // A value of -1 afterwards means Awake has not run. Any other value shows what number held at
  // that moment, for example 4 for an instance of Blob.
  void Awake() override { numberAtAwake = number; }

  // Together these methods take no argument, an int, a float, a string and a bool, one for each
  // kind of binding argument tested below.
  void Bump() { ++number; }
  void Add(int n) { number += n; }
  void Scale(float f) { ratio *= f; }
  void Rename(std::string s) { text = std::move(s); }
  void Flip(bool b) { flag = b; }
};

const char* kFullComponent = R"({"type": "Everything", "flag": true, "number": -12, "ratio": 0.25,
  "text": "h\u00e9llo \"you\"", "weather": "SNOW", "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4],
  "tint": "#FF000080", "numbers": [3, 1, 2], "points": [[0, 0], [1.5, -2]], "labels": ["a", "b"],
  "target": "Root/Leaf", "targets": ["Root", "Other"], "peer": "Other", "where": "Root/Leaf",
  "forecast": "weather/Week", "spawn": "Blob", "material": "Ink"})";

class ReflectionTest : public ::testing::Test {
 protected:
  // Runs before each test, so the types are registered and the files exist before a Harness loads
  // anything. When several tests run in one process the same types are registered again, which
  // RegisterType has to accept.
  void SetUp() override {
    RegisterType<Everything>();
    RegisterType<Forecast>();
    RegisterType<Almanac>();
    // The list mixes names with a plain number: "SUN", 1, "SNOW" must read as SUN, RAIN, SNOW.
    assets.Write(
        "resources/weather/Week.json",
        R"({"type": "Forecast", "title": "Week", "days": ["SUN", 1, "SNOW"], "next": "weather/Later"})");
    assets.Write("resources/weather/Later.json", R"({"type": "Forecast", "title": "Later"})");
    assets.Write("resources/materials/Ink.json", R"({"color": "#102030"})");
    assets.Write("prefabs/Blob.json",
                 R"({"name": "Blob", "components": [{"type": "Everything", "number": 4}]})");
    // Root refers to Leaf and Other, which come later in the file, and Other refers back to Root.
    // References can therefore be resolved only once the objects of the scene exist.
    assets.Write("scenes/Full.json", std::string(R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": 0, "transform": {"position": [1, 2], "rotation": 30, "scale": [2, 2]},
       "components": [)") + kFullComponent +
                                         R"(],
       "children": [{"name": "Leaf", "active": false}]},
      {"name": "Other", "components": [{"type": "Everything", "enabled": false, "peer": "Root"}]}]})");
  }
  // A fixture member outlives the Harness objects local to a test body, so the folder is still
  // there while they use it.
  ScratchAssets assets;
};

}  // namespace

// Loads the full scene, checks the fields one by one, then writes the component back, loads that
// in a second scene and compares the two JSON pictures.
TEST_F(ReflectionTest, EveryFieldKindReadsAndWritesBack) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Full"), "");
  SceneObject* root = h->Find("Root");
  auto* e = root->GetComponent<Everything>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(e->number, -12);
  EXPECT_EQ(e->numberAtAwake, -12);
  EXPECT_FLOAT_EQ(e->ratio, 0.25f);
  EXPECT_EQ(e->text, "h\xc3\xa9llo \"you\"");
  EXPECT_EQ(e->weather, Weather::SNOW);
  EXPECT_EQ(e->v2, (Vector2{1, 2}));
  EXPECT_EQ(e->v3, (Vector3{1, 2, 3}));
  EXPECT_EQ(e->v4, (Vector4{1, 2, 3, 4}));
  EXPECT_FLOAT_EQ(e->tint.r, 1);
  // The last two digits of "#FF000080" are alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_FLOAT_EQ(e->tint.a, 128 / 255.0f);
  EXPECT_EQ(e->numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(e->points, (std::vector<Vector2>{{0, 0}, {1.5f, -2}}));
  EXPECT_EQ(e->labels, (std::vector<std::string>{"a", "b"}));
  SceneObject* leaf = root->transform()->Find("Leaf")->sceneObject();
  EXPECT_EQ(e->target.get(), leaf);  // inactive objects can be referenced
  ASSERT_EQ(e->targets.size(), 2u);
  EXPECT_EQ(e->targets[0].get(), root);
  EXPECT_EQ(e->peer->sceneObject()->name, "Other");
  EXPECT_FALSE(e->peer->enabled());
  EXPECT_EQ(e->peer->peer.get(), e);
  EXPECT_EQ(e->where.get(), leaf->transform());
  ASSERT_NE(e->forecast, nullptr);
  EXPECT_EQ(e->forecast->title, "Week");
  EXPECT_EQ(e->forecast->days, (std::vector<Weather>{Weather::SUN, Weather::RAIN, Weather::SNOW}));
  ASSERT_NE(e->forecast->next, nullptr);
  EXPECT_EQ(e->forecast->next->title, "Later");
  ASSERT_NE(e->spawn, nullptr);
  EXPECT_EQ(e->spawn->name, "Blob");
  ASSERT_NE(e->material, nullptr);
  EXPECT_FLOAT_EQ(e->material->color.g, 0x20 / 255.0f);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_FLOAT_EQ(root->transform()->localRotation, 30);

  // Written back through the same description, the values read again to the same.
  Json written = DescribeTree(*root);
  Json component = written["components"][0];
  EXPECT_EQ(component["type"], "Everything");
  EXPECT_EQ(component["weather"], "SNOW");
  // A reference to an object is written as its path from the top of the scene. A reference to a
  // component is written as the path of the object that holds it, hence "Other" for peer.
  EXPECT_EQ(component["target"], "Root/Leaf");
  EXPECT_EQ(component["peer"], "Other");
  EXPECT_EQ(component["forecast"], "weather/Week");
  EXPECT_EQ(component["material"], "Ink");
  // Without this key the second load uses the default. The comparison at the end still expects the
  // value first written, since component is a copy and written keeps its key.
  component.erase("enabled");
  // The new scene has just the objects the written references name: Root, Root/Leaf and an Other
  // that carries an Everything for peer. Leave one out and a path would have nothing to resolve
  // to.
  assets.Write(
      "scenes/Again.json",
      Json{{"objects",
            Json::array({Json{{"name", "Root"},
                              {"components", Json::array({component})},
                              {"children", Json::array({Json{{"name", "Leaf"}}})}},
                         Json{{"name", "Other"},
                              {"components", Json::array({Json{{"type", "Everything"}}})}}})}}
          .dump());
  // A second Harness has its own objects, so the written paths must resolve there and not to
  // anything still alive in the first.
  Harness again(assets.path());
  ASSERT_EQ(again.LoadScene("Again"), "");
  // Comparing the JSON covers the described fields at once, including those not checked one by one
  // above.
  EXPECT_EQ(DescribeTree(*again->Find("Root"))["components"][0], written["components"][0]);
}

TEST_F(ReflectionTest, EnumerationsReadByNameOrNumberAndWriteNames) {
  assets.Write("scenes/Enums.json", R"({"objects": [
    {"name": "byName", "components": [{"type": "Everything", "weather": "RAIN"}]},
    {"name": "byNumber", "components": [{"type": "Everything", "weather": 7}]},
    {"name": "unnamed", "components": [{"type": "Everything", "weather": 5}]}]})");
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Enums"), "");
  // Dereferences without a check, so the name must belong to an active object with an Everything.
  auto weather = [&](const char* name) {
    return h->Find(name)->GetComponent<Everything>()->weather;
  };
  EXPECT_EQ(weather("byName"), Weather::RAIN);
  EXPECT_EQ(weather("byNumber"), Weather::SNOW);
  EXPECT_EQ(static_cast<int>(weather("unnamed")), 5);  // level data, not judged
  EXPECT_EQ(EnumName(Weather::SNOW), "SNOW");
  // A value without a name is written as the text "5", not as a JSON number.
  EXPECT_EQ(DescribeTree(*h->Find("unnamed"))["components"][0]["weather"], "5");
}

TEST_F(ReflectionTest, ButtonBindingsCallDescribedMethods) {
  Harness h(assets.path());
  // The component is made in code, so number starts at 0: Bump gives 1 and Add with 41 gives 42.
  auto* e = h.Create("o")->AddComponent<Everything>();
  // Kept as a reference because the registry is later expected to return this very object,
  // compared by address.
  const TypeInfo& t = Everything::StaticType();
  ASSERT_NE(t.FindMethod("Bump"), nullptr);
  EXPECT_EQ(t.FindMethod("Bump")->argument, ArgumentKind::NONE);
  t.FindMethod("Bump")->invoke(*e, {});
  t.FindMethod("Add")->invoke(*e, BindArgument{41});
  EXPECT_EQ(e->number, 42);
  e->ratio = 2;
  t.FindMethod("Scale")->invoke(*e, BindArgument{1.5f});
  EXPECT_FLOAT_EQ(e->ratio, 3);
  t.FindMethod("Rename")->invoke(*e, BindArgument{std::string("named")});
  EXPECT_EQ(e->text, "named");
  t.FindMethod("Flip")->invoke(*e, BindArgument{true});
  EXPECT_TRUE(e->flag);
  EXPECT_EQ(t.FindMethod("Add")->argument, ArgumentKind::INT);
  EXPECT_EQ(t.FindMethod("Flip")->argument, ArgumentKind::BOOL);
  // An argument of another kind arrives as the default value.
  t.FindMethod("Add")->invoke(*e, BindArgument{std::string("x")});
  EXPECT_EQ(e->number, 42);
  EXPECT_EQ(t.FindMethod("Nothing"), nullptr);
  EXPECT_EQ(TypeRegistry::Find("Everything"), &t);
  EXPECT_EQ(TypeRegistry::Find("Transform"), &Transform::StaticType());
}

// Builds a tree by hand with references that point inside it, outside it and in a circle, then
// clones it once without a parent and once under one.
TEST_F(ReflectionTest, CloningALiveTreeRemapsInnerReferencesAndKeepsOuterOnes) {
  Harness h(assets.path());
  SceneObject* outside = h.Create("outside");
  SceneObject* holder = h.Create("holder");
  // The holder turns its child by 90 degrees, so the machine's local (1, 0) becomes (0, 1) and its
  // world position is (10, 0) + (0, 1) = (10, 1). The parentless copy is expected there with
  // rotation 90.
  holder->transform()->localPosition = {10, 0, 0};
  holder->transform()->localRotation = 90;
  SceneObject* root = h.Create("machine", holder->transform());
  root->transform()->localPosition = {1, 0, 0};
  root->tag = "Gear";
  root->layer = 3;
  SceneObject* arm = h.Create("arm", root->transform());
  SceneObject* hidden = h.Create("hidden", root->transform());
  // Turned off before its component is added further down. The copy must stay inactive as well,
  // which is why its numberAtAwake is still -1.
  hidden->SetActive(false);
  auto* top = root->AddComponent<Everything>();
  auto* armPart = arm->AddComponent<Everything>();
  auto* hiddenPart = hidden->AddComponent<Everything>();
  hiddenPart->SetEnabled(false);
  top->number = 5;
  top->points = {{1, 1}};
  top->target = arm;  // inside: remapped
  // One inner and one outer reference in the same list, so remapping has to be decided per element
  // and not per field.
  top->targets = {Ref<SceneObject>(root), Ref<SceneObject>(outside)};
  top->peer = armPart;                // inside: remapped
  top->where = outside->transform();  // outside: kept
  // Closes a circle with top->peer. The copies must point at each other, which needs both to exist
  // before references are remapped.
  armPart->peer = top;
  armPart->target = outside;
  top->spawn = h->resources().Load<Prefab>("Blob");

  SceneObject* copy = h->Instantiate(*root);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  EXPECT_EQ(copy->name, "machine");
  EXPECT_EQ(copy->tag, "Gear");
  EXPECT_EQ(copy->layer, 3);
  // Without a parent the copy stands where the original stands in the world.
  EXPECT_EQ(copy->transform()->parent(), nullptr);
  EXPECT_NEAR(copy->transform()->position().x, 10, 1e-4);
  EXPECT_NEAR(copy->transform()->position().y, 1, 1e-4);
  EXPECT_NEAR(copy->transform()->rotation(), 90, 1e-4);
  auto* c = copy->GetComponent<Everything>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->number, 5);
  EXPECT_EQ(c->numberAtAwake, 5);  // fields are copied before Awake
  EXPECT_EQ(c->points, top->points);
  SceneObject* copiedArm = copy->transform()->Find("arm")->sceneObject();
  EXPECT_NE(copiedArm, arm);
  EXPECT_EQ(c->target.get(), copiedArm);
  EXPECT_EQ(c->targets[0].get(), copy);
  EXPECT_EQ(c->targets[1].get(), outside);
  EXPECT_EQ(c->peer.get(), copiedArm->GetComponent<Everything>());
  EXPECT_EQ(c->where.get(), outside->transform());
  EXPECT_EQ(copiedArm->GetComponent<Everything>()->peer.get(), c);
  EXPECT_EQ(copiedArm->GetComponent<Everything>()->target.get(), outside);
  // Assets are shared, not cloned: both components hold the same Prefab pointer.
  EXPECT_EQ(c->spawn, top->spawn);
  SceneObject* copiedHidden = copy->transform()->Find("hidden")->sceneObject();
  EXPECT_FALSE(copiedHidden->activeSelf());
  EXPECT_FALSE(copiedHidden->GetComponent<Everything>()->enabled());
  EXPECT_EQ(copiedHidden->GetComponent<Everything>()->numberAtAwake, -1);  // not woken yet
  // Under a parent the copy keeps the original's local placement.
  SceneObject* second = h->Instantiate(*root, outside->transform());
  EXPECT_EQ(second->transform()->parent(), outside->transform());
  EXPECT_EQ(second->transform()->localPosition, root->transform()->localPosition);
  // The original is untouched.
  EXPECT_EQ(top->target.get(), arm);
  EXPECT_EQ(root->transform()->parent(), holder->transform());
}

// Checks that the prefab itself is cached while its instances are independent of each other.
TEST_F(ReflectionTest, PrefabInstancesAreFreshCopiesWithTheirOverrides) {
  Harness h(assets.path());
  auto blob = h->resources().Load<Prefab>("Blob");
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(h->resources().Load<Prefab>("Blob"), blob);  // cached
  SceneObject* a = h->Instantiate(*blob);
  SceneObject* b = h->Instantiate(*blob);
  EXPECT_NE(a, b);
  // Changing one instance must leave the other at 4, the value from Blob.json. numberAtAwake of
  // the changed one also stays 4, as Awake ran during Instantiate, before this line.
  a->GetComponent<Everything>()->number = 99;
  EXPECT_EQ(b->GetComponent<Everything>()->number, 4);
  EXPECT_EQ(a->GetComponent<Everything>()->numberAtAwake, 4);
  EXPECT_EQ(h->resources().Load<Prefab>("Nope"), nullptr);
  EXPECT_TRUE(Log::Texts(LogLevel::ERROR).empty());  // a missing asset is no error
}

TEST_F(ReflectionTest, DataAssetsLoadByClassNameThroughResources) {
  // Wrong.json is a valid Almanac and becomes an error only when a Forecast is requested. The
  // files after it each carry one defect for the table below.
  assets.Write("resources/Wrong.json", R"({"type": "Almanac", "year": 1999})");
  assets.Write("resources/Odd.json", R"({"type": "Forecast", "title": 3})");
  assets.Write("resources/NoType.json", R"({"title": "x"})");
  assets.Write("resources/Stranger.json", R"({"type": "Everything"})");
  assets.Write("resources/Self.json", R"({"type": "Forecast", "next": "Self"})");
  // Tick and Tock form a cycle of two, which a check of a file against its own name alone would
  // miss.
  assets.Write("resources/Tick.json", R"({"type": "Forecast", "next": "Tock"})");
  assets.Write("resources/Tock.json", R"({"type": "Forecast", "next": "Tick"})");
  assets.Write("resources/Scene.json", R"({"type": "Forecast", "next": "weather/Nowhere"})");
  Harness h(assets.path());
  auto week = h->resources().Load<Forecast>("weather/Week");
  ASSERT_NE(week, nullptr);
  EXPECT_EQ(week->name, "weather/Week");
  EXPECT_EQ(week->next, h->resources().Load<Forecast>("weather/Later"));  // one shared copy
  // Loads Wrong as what it is, an Almanac. The later request for a Forecast must still be refused
  // although the asset has been loaded once.
  auto any = DataAsset::LoadDescribed(h->resources(), "Wrong", nullptr);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->GetTypeInfo()->name, "Almanac");
  EXPECT_EQ(std::dynamic_pointer_cast<Almanac>(any)->year, 1999);

  struct Case {
    const char* name;
    std::string message;
  };
  // The message for Tick names Tock.json, because loading goes from Tick to Tock and the cycle is
  // found at Tock's next field. Likewise the Scene case reports the file that holds the bad
  // reference.
  for (const Case& c : std::vector<Case>{
           {"Wrong", "assets/resources/Wrong.json: /type: expected a Forecast, found Almanac"},
           {"Odd", "assets/resources/Odd.json: /title: expected a text, got an integer"},
           {"NoType", "assets/resources/NoType.json: /type: a data asset needs a \"type\" text"},
           {"Stranger",
            "assets/resources/Stranger.json: /type: unknown data asset type \"Everything\""},
           {"Self", "assets/resources/Self.json: /next: data asset \"Self\" refers to itself"},
           {"Tick", "assets/resources/Tock.json: /next: data asset \"Tick\" refers to itself"},
           {"Scene", "assets/resources/Scene.json: /next: no data asset \"weather/Nowhere\""},
       }) {
    SCOPED_TRACE(c.name);
    // Clearing the log per case lets the check below compare the whole list, so a failure must log
    // exactly one error and not a second one from an outer load.
    Log::Clear();
    EXPECT_EQ(h->resources().Load<Forecast>(c.name), nullptr);
    EXPECT_EQ(Log::Texts(LogLevel::ERROR), std::vector<std::string>{c.message});
  }
  // A damaged asset named by a scene fails the scene with the asset's line.
  assets.Write("scenes/UsesOdd.json",
               R"({"objects": [{"components": [{"type": "Everything", "forecast": "Odd"}]}]})");
  EXPECT_EQ(h.LoadScene("UsesOdd"),
            "assets/resources/Odd.json: /title: expected a text, got an integer");
  // Names that are not plain paths below the resources folder: empty, absolute, climbing out,
  // ending in a slash, or containing a backslash. Each gives null.
  for (const char* bad : {"", "/etc/passwd", "../scenes/Full", "weather/", "a\\b"})
    EXPECT_EQ(h->resources().Load<Forecast>(bad), nullptr) << bad;
}

TEST_F(ReflectionTest, DescribeTreeGivesTheWholePicture) {
  Harness h(assets.path());
  SceneObject* root = h.Create("Root");
  root->tag = "Player";
  root->transform()->localPosition = {1, 2, 0};
  SceneObject* child = h.Create("Child", root->transform());
  child->SetActive(false);
  auto* e = child->AddComponent<Everything>();
  e->target = root;
  e->SetEnabled(false);
  SceneObject* gone = h.Create("Gone", root->transform());
  // No step is run afterwards, so the child must be missing from the picture as soon as Destroy
  // has been called.
  h->Destroy(gone);
  Json j = DescribeTree(*root);
  EXPECT_EQ(j["name"], "Root");
  EXPECT_EQ(j["tag"], "Player");
  // The layer is a number on the object but is written as its name.
  EXPECT_EQ(j["layer"], "Default");
  EXPECT_EQ(j["active"], true);
  // Compared as text, which also fixes the key order and the form of the numbers: whole values
  // keep their ".0" and z is written even when it is zero.
  EXPECT_EQ(j["transform"].dump(),
            R"({"position":[1.0,2.0,0.0],"rotation":0.0,"scale":[1.0,1.0,1.0]})");
  EXPECT_EQ(j["components"], Json::array());
  ASSERT_EQ(j["children"].size(), 1u);  // the destroyed child is left out
  const Json& c = j["children"][0];
  EXPECT_EQ(c["active"], false);
  EXPECT_EQ(c["components"][0]["type"], "Everything");
  EXPECT_EQ(c["components"][0]["enabled"], false);
  EXPECT_EQ(c["components"][0]["target"], "Root");
  // An unset reference keeps its key with a null value, so a reader can tell it from a field that
  // does not exist.
  EXPECT_EQ(c["components"][0]["peer"], nullptr);
  // An object without children has no "children" key at all, whereas an empty component list is
  // still written as [].
  EXPECT_EQ(c.find("children"), c.end());
  // Field order is the description's order.
  std::vector<std::string> keys;
  // This relies on Json keeping keys in insertion order. A sorted map would put "enabled" before
  // "type" and fail the check below.
  for (auto& [k, v] : c["components"][0].items()) keys.push_back(k);
  // Guards the four index accesses that follow.
  ASSERT_GE(keys.size(), 4u);
  EXPECT_EQ((std::vector<std::string>{keys[0], keys[1], keys[2], keys[3]}),
            (std::vector<std::string>{"type", "enabled", "flag", "number"}));
}
