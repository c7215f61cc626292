/*
 * Decides whether a scene may be a level by walking its JSON against two lists of permitted names,
 * for prefabs and for components. The walk goes from the scene to its top objects, then through
 * their overrides and children down to single components, and stops at the first fault. Each step
 * lengthens the path it was given, so a fault names the exact place in the file. A second part
 * builds the scene a new level starts from.
 */
#include "game/editor/level_rules.hpp"

#include <algorithm>
#include <optional>

namespace game {

namespace {

bool Has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string Step(const std::string& key) {
  return "/" + engine::JsonPathStep(key);
}

// The first fault of a list of components at `path`, empty when none.
std::optional<LevelFault> CheckComponents(const engine::Json& list, const std::string& path) {
  if (!list.is_array()) return LevelFault{path, "expected an array"};
  for (size_t i = 0; i < list.size(); ++i) {
    const engine::Json& c = list[i];
    std::string at = path + "/" + std::to_string(i);
    if (!c.is_object()) return LevelFault{at, "expected an object"};
    auto type = c.find("type");
    // The kind is tested before the text is read, since reading a number or null as a string would
    // throw instead of giving a fault.
    if (type == c.end() || !type->is_string())
      return LevelFault{at, "a component needs a \"type\""};
    if (!Has(LevelComponents(), type->get<std::string>()))
      return LevelFault{at + "/type", "a level cannot hold a " +
                                          engine::Quoted(type->get<std::string>()) + " component"};
    // A guide's line is drawn where its element says: its points are not the level's.
    if (*type == "LineRenderer" && c.contains("positions"))
      return LevelFault{at + "/positions", "a level cannot set a line's points"};
  }
  return std::nullopt;
}

// Checks one object and, by calling itself, its children. With `top` set a prefab is required; a
// child without one passes as a plain object, but its keys are held to the same list. Keys are
// refused unless named here, so a new scene key stays barred from levels until it gets a branch
// below.
std::optional<LevelFault> CheckNode(const engine::Json& node, const std::string& path, bool top) {
  if (!node.is_object()) return LevelFault{path, "expected an object"};
  auto prefab = node.find("prefab");
  if (prefab != node.end()) {
    if (!prefab->is_string()) return LevelFault{path + "/prefab", "expected a text"};
    if (!Has(LevelPrefabs(), prefab->get<std::string>()))
      return LevelFault{path + "/prefab",
                        "a level cannot place " + engine::Quoted(prefab->get<std::string>())};
  } else if (top) {
    return LevelFault{path, "a level's objects are the game's elements (\"prefab\")"};
  }
  for (auto& [key, value] : node.items()) {
    std::string at = path + Step(key);
    // The prefab was checked above; the values of the other three are left to the scene loader's
    // own checks.
    if (key == "prefab" || key == "name" || key == "transform" || key == "active") continue;
    if (key == "components") {
      if (auto fault = CheckComponents(value, at)) return fault;
    } else if (key == "overrides") {
      if (!value.is_object()) return LevelFault{at, "expected an object"};
      // Overrides map a target inside the prefab to its changes. Components set this way go
      // through the same check as the object's own, so an override cannot bring in a kind that is
      // barred directly.
      for (auto& [target, change] : value.items()) {
        std::string within = at + Step(target);
        if (!change.is_object()) return LevelFault{within, "expected an object"};
        for (auto& [what, v] : change.items()) {
          if (what == "transform" || what == "active") continue;
          if (what != "components")
            return LevelFault{within + Step(what), "a level cannot change this"};
          if (auto fault = CheckComponents(v, within + "/components")) return fault;
        }
      }
    } else if (key == "children") {
      if (!value.is_array()) return LevelFault{at, "expected an array"};
      // Children are checked with `top` false, and the index joins the path: the second child of
      // the first object is reported under /objects/0/children/1.
      for (size_t i = 0; i < value.size(); ++i)
        if (auto fault = CheckNode(value[i], at + "/" + std::to_string(i), false)) return fault;
    } else {
      return LevelFault{at, "a level's objects cannot set " + engine::Quoted(key)};
    }
  }
  return std::nullopt;
}

}  // namespace

const std::vector<std::string>& LevelPrefabs() {
  // Matched by exact text, case included. A prefab missing here makes CheckLevelScene refuse each
  // level that places it, so a new element has to be added to this list too.
  static const std::vector<std::string> prefabs{
      "GameManager",
      "PlayingScreen",
      "LevelSetup",
      "SideWalls",
      "Wall",
      "Ball",
      "Goal",
      "GravitySwitchUp",
      "GravitySwitchDown",
      "GravitySwitchInvert",
      "Key",
      "SolidKey",
      "Door",
      "InGateCyan",
      "OutGateCyan",
      "InGateOrange",
      "OutGateOrange",
      "InGatePink",
      "OutGatePink",
      "ShowTrigger",
      "HideTrigger",
      "AppearingWall",
      "VanishingWall",
      "HorizontalMover",
      "VerticalMover",
      "Spinner",
      "DelayedSpinner",
      "NoDrawingArea",
  };
  return prefabs;
}

const std::vector<std::string>& LevelComponents() {
  // Shapes and sizes, the level set-up's and the timer's settings, each element's own
  // behaviour and the look of its guide line. Not the engine's bodies or texts: an
  // element's body is its prefab's.
  static const std::vector<std::string> components{
      "SpriteRenderer",
      "BoxCollider2D",
      "CircleCollider2D",
      "BallHolder",
      "TargetScore",
      "GravityController",
      "TimeWindow",
      "BallController",
      "CheckForBall",
      "KeyOfDoor",
      "Door",
      "DoorGuide",
      "InGate",
      "OutGate",
      "InvertGravityTrigger",
      "ChangeAppearanceTrigger",
      "AppearanceAdapter",
      "straightMove",
      "MotionGuide",
      "LineRenderer",
      "RotateStuff",
      "RotatableStuff",
      "AreaChecker",
  };
  return components;
}

std::optional<LevelFault> CheckLevelScene(const engine::Json& scene) {
  if (!scene.is_object()) return LevelFault{"/", "expected an object with \"objects\""};
  auto objects = scene.find("objects");
  if (objects == scene.end() || !objects->is_array())
    return LevelFault{"/objects", "a level needs an array of objects"};
  int screens = 0, setups = 0;
  for (size_t i = 0; i < objects->size(); ++i) {
    const engine::Json& node = (*objects)[i];
    if (auto fault = CheckNode(node, "/objects/" + std::to_string(i), true)) return fault;
    // Reading the prefab unchecked relies on the call above: with `top` true, CheckNode has
    // already refused a node whose prefab is absent or not a string.
    const std::string& prefab = node["prefab"].get_ref<const std::string&>();
    // A comparison adds 1 or 0, so the counts are right wherever the two objects stand among the
    // others. Only top objects are counted; one nested under children does not satisfy the rule.
    screens += prefab == "PlayingScreen";
    setups += prefab == "LevelSetup";
  }
  if (screens != 1) return LevelFault{"/objects", "a level needs one PlayingScreen"};
  if (setups != 1) return LevelFault{"/objects", "a level needs one LevelSetup"};
  return std::nullopt;
}

engine::Json NewLevelScene() {
  using engine::Json;
  // In a braced Json list, pairs that begin with a string make an object and anything else makes
  // an array, so {x, y} becomes a two-number array under "position".
  auto at = [](const char* prefab, float x, float y) {
    return Json{{"prefab", prefab}, {"transform", {{"position", {x, y}}}}};
  };
  return Json{{"objects",
               {Json{{"prefab", "GameManager"}}, Json{{"prefab", "PlayingScreen"}},
                Json{{"prefab", "LevelSetup"}}, Json{{"prefab", "SideWalls"}},
                at("Ball", -1.5f, 2.5f), at("Goal", 1.5f, -3.0f)}}};
}

}  // namespace game
