#pragma once
// Builds object trees from scene and prefab files through the reflection description.
// Building only constructs objects and sets their fields; the runtime adopts the result
// into a scene and runs the hooks. Every fault of the input throws one LoadError that
// names the file and the JSON path.
//
// A node: {"name", "tag", "layer" (name or number), "active", "transform": {"position",
// "rotation", "scale"}, "components": [{"type": "<Class>", "enabled": bool, <field>: value}],
// "children": [nodes]}. A node with "prefab": "<Name>" starts from that prefab; its
// "components" entries then override the fields of the prefab's first component of that
// type (or add one) and its "children" are added below the prefab's own; "overrides"
// maps a path below the prefab's root to the same kind of changes for that object.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/prefab.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

struct BuiltTree {
  std::vector<std::shared_ptr<SceneObject>> objects;  // depth-first, file order
  std::vector<SceneObject*> roots;
};

class SceneLoader {
 public:
  // assets/scenes/<name>.json, or for a data-folder scene "levels/<stem>" the file
  // <stem>.json of Resources::dataScenesDir(). A shipped scene's name never holds a '/',
  // so the two kinds cannot meet.
  static BuiltTree BuildScene(Resources& resources, const std::string& sceneName);
  // A scene from its parsed JSON ({"objects": [...]}) with every check of BuildScene;
  // `shown` names it in LoadError lines.
  static BuiltTree BuildSceneJson(Resources& resources, const std::string& shown, const Json& root);
  static constexpr std::string_view kDataScenePrefix = "levels/";
  static constexpr size_t kMaxDataSceneStem = 80;
  // The stem of a data-folder scene name ("levels/Ramp" -> "Ramp"); nullopt when the name
  // is not one or its stem is not a safe file stem.
  static std::optional<std::string> DataSceneStem(const std::string& sceneName);
  // A stem that names one file of the folder itself: 1 to 80 bytes, no slash or backslash, no
  // control character, not starting with '.' and no "..".
  static bool IsDataSceneStem(const std::string& stem);
  static BuiltTree BuildPrefab(Resources& resources, const Prefab& prefab);
  static std::filesystem::path ScenePath(const Resources& resources, const std::string& sceneName);
  // Reads the described fields of obj from a JSON object (used by data assets and tests).
  static void ReadFields(Object& obj, const TypeInfo& type, const Json& j, ReadContext& ctx,
                         const std::string& path, const std::vector<std::string>& skipKeys = {});
};

// The JSON picture of a live object tree through the reflection description: name, tag,
// layer, active, transform, each component's type, enabled flag and fields, children.
Json DescribeTree(const SceneObject& root);

}  // namespace engine
