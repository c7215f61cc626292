// A prefab instance can change the objects inside its prefab by their path.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;
using testing_support::ScratchAssets;

// The scene places one prefab twice, once plain and once with overrides, so the plain instance
// shows that overrides touch only the instance that carries them. Override keys are paths below
// the prefab's root: "Arm/Eye", not "Rig/Arm/Eye".
TEST(PrefabOverrideTest, OverridesReachObjectsInsideThePrefab) {
  ScratchAssets assets;
  assets.Write("prefabs/Rig.json", R"({"name": "Rig", "children": [
    {"name": "Arm", "children": [{"name": "Eye", "components": [{"type": "Camera", "orthographicSize": 5}]}]},
    {"name": "Lamp"}]})");
  assets.Write("scenes/Rigs.json", R"({"objects": [
    {"prefab": "Rig", "name": "Plain"},
    {"prefab": "Rig", "name": "Tuned", "overrides": {
      "Arm/Eye": {"tag": "MainCamera", "transform": {"position": [1, 2]},
                  "components": [{"type": "Camera", "orthographicSize": 7}]},
      "Lamp": {"active": false}}}]})");
  Harness h(assets.path());
  // An empty string means the load succeeded. The assertion has to stop the test here on failure,
  // because the lookups below dereference the result of Find without a null check.
  ASSERT_EQ(h.LoadScene("Rigs"), "");
  Camera* plain = h->Find("Plain/Arm/Eye")->GetComponent<Camera>();
  Camera* tuned = h->Find("Tuned/Arm/Eye")->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(plain->orthographicSize, 5);
  EXPECT_FLOAT_EQ(tuned->orthographicSize, 7);
  EXPECT_EQ(tuned->sceneObject()->tag, "MainCamera");
  EXPECT_FLOAT_EQ(tuned->transform()->localPosition.y, 2);
  EXPECT_EQ(tuned->sceneObject()->GetComponents<Camera>().size(), 1u);  // overridden, not added
  EXPECT_NE(h->Find("Plain/Lamp"), nullptr);
  EXPECT_EQ(h->Find("Tuned/Lamp"), nullptr);  // inactive
}

// Two ways to fail: "Leg" matches no object in the prefab, while "Arm" matches one but holds a key
// the loader does not know. The message follows the JSON path down to the level that failed, so
// the second one ends in /Arm/colour.
TEST(PrefabOverrideTest, APathThatNamesNothingFailsTheLoad) {
  ScratchAssets assets;
  assets.Write("prefabs/Rig.json", R"({"name": "Rig", "children": [{"name": "Arm"}]})");
  assets.Write("scenes/Bad.json",
               R"({"objects": [{"prefab": "Rig", "overrides": {"Leg": {"active": false}}}]})");
  assets.Write("scenes/Worse.json",
               R"({"objects": [{"prefab": "Rig", "overrides": {"Arm": {"colour": 1}}}]})");
  Harness h(assets.path());
  EXPECT_EQ(h.LoadScene("Bad"),
            "assets/scenes/Bad.json: /objects/0/overrides/Leg: no object \"Leg\" in this prefab");
  EXPECT_EQ(h.LoadScene("Worse"),
            "assets/scenes/Worse.json: /objects/0/overrides/Arm/colour: unknown key \"colour\"");
}
