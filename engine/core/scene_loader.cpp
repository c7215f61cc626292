/*
 * Turns scene, prefab and data asset JSON into objects, and live object trees back into JSON. A
 * TreeBuilder walks one file recursively, creating objects and filling their fields, while
 * references to other objects are queued by path and looked up once that file's tree is complete.
 * Each prefab instance gets a nested builder that resolves its own references, shares the load's
 * object count and hands its objects to the outer one. A bad file ends the build through Fail or a
 * LoadError, so callers get a whole BuiltTree or none. The tree is not put into a scene here; that
 * is left to the caller.
 */
#include "engine/core/scene_loader.hpp"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/data_asset.hpp"
#include "engine/core/layers.hpp"

namespace engine {

namespace {

// A scene's builder has depth 0 and each nested prefab adds one. Sixteen prefabs inside one
// another pass; the builder at depth 16 refuses a seventeenth.
constexpr int kMaxPrefabDepth = 16;
// Levels count from 0, so levels 0 to 99 are built and a node at level 100 fails.
constexpr int kMaxObjectDepth = 100;
// Objects one load may make, prefab instances included: depth alone does not bound a
// prefab that holds several instances of one that holds several of the next.
constexpr size_t kMaxObjects = 20000;

// Prefabs whose first build (their validation) is under way, outermost first. Reaching
// one of them again while building means a prefab contains itself.
std::vector<std::string>& PrefabsBeingValidated() {
  // One list per thread, so a prefab being validated on one thread does not look like a cycle to a
  // build on another.
  thread_local std::vector<std::string> names;
  return names;
}

// One builder serves one file, so errors inside a prefab name the prefab's file. objects_ owns the
// tree, with parents before their children; roots_ only points into it. Build the nodes first,
// then call ResolveAll, then CheckPerLoadBounds on the outermost builder, and Result last because
// it empties the builder.
class TreeBuilder : public ReadContext {
 public:
  // chain: the prefabs being expanded around this file, outermost first.
  // made: the count of objects of the whole load, shared with the prefabs' builders.
  TreeBuilder(Resources& resources, std::string file, int depth,
              std::vector<std::string> chain = {}, size_t* made = nullptr)
      : resources_(resources),
        depth_(depth),
        chain_(std::move(chain)),
        made_(made ? made : &ownMade_) {
    file_ = std::move(file);
  }

  Resources& resources() override { return resources_; }

  // The target may come later in the file, so the setter is only stored. It runs in ResolveAll,
  // while objects_ still keeps the object it writes to alive.
  void ResolveObject(const std::string& objectPath, const std::string& jsonPath,
                     std::function<void(SceneObject*)> set) override {
    pending_.push_back({objectPath, jsonPath, std::move(set)});
  }

  // level: how deep the node sits in the whole tree, prefab instances included.
  SceneObject* BuildNode(const Json& node, const std::string& path, Transform* parent,
                         int level = 0) {
    if (!node.is_object()) Fail(path, "expected an object, got " + JsonKindName(node));
    // Building recurses per level; a bound keeps a hostile file from exhausting the stack.
    if (level >= kMaxObjectDepth) Fail(path, "objects nested too deeply (more than 100 levels)");
    std::shared_ptr<SceneObject> obj;
    bool fromPrefab = false;
    // The prefab is expanded before the key loop, because the node's other keys change the
    // finished copy, wherever "prefab" stands among them.
    if (auto it = node.find("prefab"); it != node.end()) {
      if (!it->is_string())
        Fail(path + "/prefab", "expected a prefab name, got " + JsonKindName(*it));
      obj = InstantiatePrefab(it->get<std::string>(), path + "/prefab", level);
      fromPrefab = true;
    } else {
      // Counted before creation: object 20000 passes and 20001 fails. Objects of a prefab are
      // counted by its own builder through the same pointer, so this branch does not count them
      // again.
      if (++*made_ > kMaxObjects)
        Fail(path, "more than " + std::to_string(kMaxObjects) + " objects in one load");
      obj = std::make_shared<SceneObject>();
      objects_.push_back(obj);
    }
    // The root of a prefab has no parent in its nested builder and lands in that builder's roots_.
    // The outer builder attaches it here to its real parent, or makes it a root of its own.
    if (parent)
      obj->transform()->SetParent(parent, false);
    else
      roots_.push_back(obj.get());

    for (auto& [key, value] : node.items()) {
      std::string at = path + "/" + JsonPathStep(key);
      if (key == "prefab") continue;
      if (key == "name") {
        if (!value.is_string()) Fail(at, "expected a text, got " + JsonKindName(value));
        // On a prefab instance this renames the root after the prefab's references were resolved,
        // so paths inside the prefab still use the name from its own file.
        obj->name = value.get<std::string>();
      } else if (key == "tag") {
        if (!value.is_string()) Fail(at, "expected a text, got " + JsonKindName(value));
        obj->tag = value.get<std::string>();
      } else if (key == "layer") {
        obj->layer = ReadLayer(value, at);
      } else if (key == "active") {
        if (!value.is_boolean()) Fail(at, "expected true or false, got " + JsonKindName(value));
        obj->SetActive(value.get<bool>());  // not in a scene yet: no hooks run
      } else if (key == "transform") {
        if (!value.is_object()) Fail(at, "expected an object, got " + JsonKindName(value));
        SceneLoader::ReadFields(*obj->transform(), Transform::StaticType(), value, *this, at);
      } else if (key == "components") {
        if (!value.is_array()) Fail(at, "expected an array, got " + JsonKindName(value));
        for (size_t i = 0; i < value.size(); ++i)
          BuildComponent(*obj, value[i], at + "/" + std::to_string(i), fromPrefab);
      } else if (key == "children") {
        if (!value.is_array()) Fail(at, "expected an array, got " + JsonKindName(value));
        for (size_t i = 0; i < value.size(); ++i)
          BuildNode(value[i], at + "/" + std::to_string(i), obj->transform(), level + 1);
      } else if (key == "overrides" && fromPrefab) {
        ApplyOverrides(*obj, value, at);
      } else {
        // Misspelled keys stop the load instead of being ignored. "overrides" on a node without
        // "prefab" ends here too.
        Fail(at, "unknown key " + Quoted(key));
      }
    }
    return obj.get();
  }

  // A prefab instance's "overrides": {"Child/Path": {"active", "tag", "layer",
  // "transform", "components"}} set fields of objects inside the prefab, by their path
  // below its root; components there override-or-add as on the root.
  void ApplyOverrides(SceneObject& root, const Json& overrides, const std::string& path) {
    if (!overrides.is_object()) Fail(path, "expected an object, got " + JsonKindName(overrides));
    for (auto& [childPath, node] : overrides.items()) {
      std::string at = path + "/" + JsonPathStep(childPath);
      // The path starts below the instance's root, as in "Arm/Hand", without the root's own name.
      Transform* t = root.transform()->Find(childPath);
      if (!t) Fail(at, "no object " + Quoted(childPath) + " in this prefab");
      if (!node.is_object()) Fail(at, "expected an object, got " + JsonKindName(node));
      SceneObject& obj = *t->sceneObject();
      for (auto& [key, value] : node.items()) {
        std::string field = at + "/" + JsonPathStep(key);
        if (key == "tag") {
          if (!value.is_string()) Fail(field, "expected a text, got " + JsonKindName(value));
          obj.tag = value.get<std::string>();
        } else if (key == "layer") {
          obj.layer = ReadLayer(value, field);
        } else if (key == "active") {
          if (!value.is_boolean())
            Fail(field, "expected true or false, got " + JsonKindName(value));
          obj.SetActive(value.get<bool>());
        } else if (key == "transform") {
          if (!value.is_object()) Fail(field, "expected an object, got " + JsonKindName(value));
          // The outer builder is the context, so object paths in an override are looked up in the
          // tree of the file that holds the override, not in the prefab alone.
          SceneLoader::ReadFields(*obj.transform(), Transform::StaticType(), value, *this, field);
        } else if (key == "components") {
          if (!value.is_array()) Fail(field, "expected an array, got " + JsonKindName(value));
          for (size_t i = 0; i < value.size(); ++i)
            BuildComponent(obj, value[i], field + "/" + std::to_string(i), true);
        } else {
          // "name", "children" and "prefab" are refused here: an override changes existing objects
          // but does not rename them or add new ones.
          Fail(field, "unknown key " + Quoted(key));
        }
      }
    }
  }

  // Must run after the last BuildNode of the file, or references to later objects would fail. An
  // empty path matches nothing and fails as well.
  void ResolveAll() {
    for (auto& p : pending_) {
      SceneObject* target = FindByPath(p.objectPath);
      if (!target) Fail(p.jsonPath, "no object " + Quoted(p.objectPath));
      p.set(target);
    }
    pending_.clear();
  }

  // Classes bounded per load, counted once the whole tree is built (prefab overrides
  // included).
  void CheckPerLoadBounds() {
    // Counts by exact type over objects_, which by now includes the objects of nested prefabs.
    // With a bound of 1, the second component that counts fails the load; those its predicate
    // leaves out are free.
    std::map<const TypeInfo*, size_t> made;
    for (auto& o : objects_)
      for (auto& c : o->components()) {
        const TypeInfo* type = c->GetTypeInfo();
        if (!type->perLoad || !type->perLoad->counts(*c)) continue;
        if (++made[type] > type->perLoad->most)
          Fail("/", "more than " + std::to_string(type->perLoad->most) + " " + type->perLoad->what +
                        " in one load");
      }
  }

  // The raw root pointers stay valid after the move, since the objects themselves do not move and
  // their owners travel in the same result.
  BuiltTree Result() { return {std::move(objects_), std::move(roots_)}; }

 private:
  // jsonPath is kept so that a failed lookup can still point at the field that asked for it.
  struct Pending {
    std::string objectPath, jsonPath;
    std::function<void(SceneObject*)> set;
  };

  std::shared_ptr<SceneObject> InstantiatePrefab(const std::string& name, const std::string& at,
                                                 int level) {
    auto& validating = PrefabsBeingValidated();
    // chain_ covers instances expanded within this build; the validating list covers outer builds,
    // as each validation starts a chain of its own. If A holds B and B holds A, validating A leads
    // to validating B with the chain {B}; A is missing there but is found in the validating list.
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end() ||
        std::find(validating.begin(), validating.end(), name) != validating.end())
      Fail(at, "prefab " + Quoted(name) + " contains itself");
    if (depth_ >= kMaxPrefabDepth) Fail(at, "prefabs nested too deeply");
    // This pointer keeps the description alive for the whole nested build, which reads from it
    // directly.
    std::shared_ptr<Prefab> prefab = resources_.LoadChecked<Prefab>(name);
    if (!prefab) Fail(at, "no prefab " + Quoted(name));
    // A copy, so that the name counts only for what lies inside this instance. Two instances of
    // one prefab side by side are no cycle.
    std::vector<std::string> chain = chain_;
    chain.push_back(name);
    TreeBuilder sub(resources_, prefab->file, depth_ + 1, std::move(chain), made_);
    sub.BuildNode(prefab->description, "", nullptr, level);
    // Resolved while the nested builder holds only this instance's objects, so two copies of a
    // prefab each refer to their own parts.
    sub.ResolveAll();
    for (auto& o : sub.objects_) objects_.push_back(o);
    // An object is listed before its children, so the first one is the prefab's root, even when
    // that root is itself a prefab instance.
    return sub.objects_.front();
  }

  // On a plain object every entry adds a component. On a prefab's object an entry first looks for
  // a component of the same type and changes only the fields it names; a component is added when
  // there is none.
  void BuildComponent(SceneObject& obj, const Json& j, const std::string& path, bool fromPrefab) {
    if (!j.is_object()) Fail(path, "expected an object, got " + JsonKindName(j));
    auto typeIt = j.find("type");
    if (typeIt == j.end()) Fail(path, "a component needs a \"type\"");
    if (!typeIt->is_string()) Fail(path + "/type", "expected a text, got " + JsonKindName(*typeIt));
    std::string typeName = typeIt->get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // Transform is refused because each object already has one, which is filled through the
    // "transform" key.
    if (!type || type->category != TypeInfo::Category::COMPONENT || !type->create ||
        type == &Transform::StaticType())
      Fail(path + "/type", "unknown component type " + Quoted(typeName));
    Component* target = nullptr;
    // Takes the first component of exactly this type. A second entry of that type therefore
    // changes the same component again instead of adding another.
    if (fromPrefab)
      for (auto& c : obj.components())
        if (c->GetTypeInfo() == type) {
          target = c.get();
          break;
        }
    if (!target) {
      auto made = std::static_pointer_cast<Component>(type->create());
      target = made.get();
      obj.AttachComponent(std::move(made));
    }
    if (auto e = j.find("enabled"); e != j.end()) {
      if (!e->is_boolean())
        Fail(path + "/enabled", "expected true or false, got " + JsonKindName(*e));
      target->SetEnabled(e->get<bool>());
    }
    // "type" and "enabled" are handled above and are not looked up as fields, where an unknown
    // name would fail.
    SceneLoader::ReadFields(*target, *type, j, *this, path, {"type", "enabled"});
  }

  // Takes an index or a layer name. A whole number written as 3.0 is a float in JSON, so it is
  // refused by the last line. Fail does not return, which is why no value follows it.
  int ReadLayer(const Json& v, const std::string& at) {
    if (v.is_number_integer()) {
      int layer = -1;
      if (!ReadInt(v, layer) || layer < 0 || layer >= Layers::kCount)
        Fail(at, "layer out of range 0..31");
      return layer;
    }
    if (v.is_string()) {
      int layer = Layers::NameToLayer(v.get<std::string>());
      if (layer < 0) Fail(at, "no physics layer " + Quoted(v.get<std::string>()));
      return layer;
    }
    Fail(at, "expected a layer name or number, got " + JsonKindName(v));
  }

  // Roots sharing a name are tried in order until one has the rest of the path. A bare name
  // prefers a root, then takes the first object created with it at any depth: "Door" can find
  // House/Door, but "Door/Knob" needs a root called Door.
  SceneObject* FindByPath(const std::string& path) const {
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (SceneObject* r : roots_) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->sceneObject();
    }
    if (slash == std::string::npos)
      for (auto& o : objects_)
        if (o->name == path) return o.get();
    return nullptr;
  }

  Resources& resources_;
  int depth_;
  std::vector<std::string> chain_;
  std::vector<std::shared_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  std::vector<Pending> pending_;
  // Used when no shared count is passed in; made_ then points at this member, so a copied or moved
  // builder would still count in the original.
  size_t ownMade_ = 0;
  size_t* made_;
};

}  // namespace

// Fields are set as they are read, so a failure leaves the object partly filled. The callers here
// drop the whole build in that case.
void SceneLoader::ReadFields(Object& obj, const TypeInfo& type, const Json& j, ReadContext& ctx,
                             const std::string& path, const std::vector<std::string>& skipKeys) {
  for (auto& [key, value] : j.items()) {
    if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end()) continue;
    const FieldInfo* f = type.FindField(key);
    std::string at = path + "/" + JsonPathStep(key);
    if (!f) ctx.Fail(at, "unknown field " + Quoted(key) + " of " + type.name);
    f->read(obj, value, ctx, at);
  }
}

std::filesystem::path SceneLoader::ScenePath(const Resources& resources,
                                             const std::string& sceneName) {
  return resources.assetsDir() / "scenes" / (sceneName + ".json");
}

// The stem becomes a file name inside one folder, so separators, "..", a leading dot and control
// characters are refused. Length is counted in bytes.
bool SceneLoader::IsDataSceneStem(const std::string& stem) {
  if (stem.empty() || stem.size() > kMaxDataSceneStem || stem.front() == '.' ||
      stem.find("..") != std::string::npos)
    return false;
  // Where char is signed, the bytes of non-ASCII letters are negative and would pass for control
  // characters without the cast.
  for (char c : stem)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// Empty both for a name without the prefix and for a bad stem. BuildScene tests the prefix first
// to tell the two apart.
std::optional<std::string> SceneLoader::DataSceneStem(const std::string& sceneName) {
  if (!sceneName.starts_with(kDataScenePrefix)) return std::nullopt;
  std::string stem = sceneName.substr(kDataScenePrefix.size());
  if (!IsDataSceneStem(stem)) return std::nullopt;
  return stem;
}

BuiltTree SceneLoader::BuildScene(Resources& resources, const std::string& sceneName) {
  // A prefixed name with a bad stem fails here and does not fall through to the scenes in the
  // assets folder.
  if (sceneName.starts_with(kDataScenePrefix)) {
    auto stem = DataSceneStem(sceneName);
    if (!stem) throw LoadError("scene " + Quoted(sceneName), "", "not a scene name");
    std::string shown = std::string(kDataScenePrefix) + *stem + ".json";
    const auto& dir = resources.dataScenesDir();
    auto file = dir / (*stem + ".json");
    std::error_code ec;
    // With an empty folder the path would be relative to the working directory, so that case
    // counts as no scene. The error code form makes a failed check read as absent instead of
    // throwing.
    if (dir.empty() || !std::filesystem::exists(file, ec))
      throw LoadError(shown, "", "no such scene");
    return BuildSceneJson(resources, shown, Resources::ReadJsonIn(dir, file, shown));
  }
  // This only composes the path; the disk is not touched until the name checks below have passed.
  auto file = ScenePath(resources, sceneName);
  // Scenes lie directly in their folder, so a name with a slash is refused whatever IsSafeName
  // accepts.
  if (!Resources::IsSafeName(sceneName) || sceneName.find('/') != std::string::npos)
    throw LoadError("scene " + Quoted(sceneName), "", "not a scene name");
  if (sceneName.size() > 200)
    throw LoadError("scene " + Quoted(sceneName), "", "not a scene name (over 200 characters)");
  std::string shown = resources.DisplayPath(file);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) throw LoadError(shown, "", "no such scene");
  return BuildSceneJson(resources, shown, resources.ReadJson(file));
}

BuiltTree SceneLoader::BuildSceneJson(Resources& resources, const std::string& shown,
                                      const Json& root) {
  TreeBuilder builder(resources, shown, 0);
  if (!root.is_object())
    builder.Fail("/", "expected an object with \"objects\", got " + JsonKindName(root));
  for (auto& [key, value] : root.items())
    if (key != "objects") builder.Fail("/" + JsonPathStep(key), "unknown key " + Quoted(key));
  auto objects = root.find("objects");
  if (objects == root.end()) builder.Fail("/", "a scene needs \"objects\"");
  if (!objects->is_array())
    builder.Fail("/objects", "expected an array, got " + JsonKindName(*objects));
  for (size_t i = 0; i < objects->size(); ++i)
    builder.BuildNode((*objects)[i], "/objects/" + std::to_string(i), nullptr);
  // Waits until every root is built, as a reference may cross from one root object to another.
  builder.ResolveAll();
  builder.CheckPerLoadBounds();
  return builder.Result();
}

// Starts the chain with the prefab's own name, so an instance of itself is found at once. Depth
// and object count start from zero.
BuiltTree SceneLoader::BuildPrefab(Resources& resources, const Prefab& prefab) {
  TreeBuilder builder(resources, prefab.file, 0, {prefab.name});
  builder.BuildNode(prefab.description, "", nullptr);
  builder.ResolveAll();
  builder.CheckPerLoadBounds();
  return builder.Result();
}

// Returns null for an unacceptable name or a missing file, so the caller can report it where the
// name was used; a damaged file throws. The file is parsed before the cache is touched, so a
// syntax error leaves no entry behind.
std::shared_ptr<Prefab> Prefab::LoadAsset(Resources& resources, const std::string& name) {
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "prefabs" / (name + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  auto prefab = std::make_shared<Prefab>();
  prefab->file = resources.DisplayPath(file);
  prefab->description = resources.ReadJson(file);
  // Build once to validate; the result is thrown away.
  // In the cache while it is validated, so a component field may name its own prefab.
  resources.Add<Prefab>(name, prefab);
  // Nested prefabs may push and pop on this list during the build. Both exits below pop once, so
  // the last entry is this prefab's name again when control returns.
  auto& validating = PrefabsBeingValidated();
  validating.push_back(name);
  try {
    SceneLoader::BuildPrefab(resources, *prefab);
  } catch (...) {
    // Without this cleanup the name would keep being reported as containing itself, and the cache
    // would hand out a prefab that failed validation.
    validating.pop_back();
    resources.Remove<Prefab>(name);
    throw;
  }
  validating.pop_back();
  return prefab;
}

// Returns null for an unacceptable name or a missing file and fails on bad content. expected may
// be null, which accepts any data asset type.
std::shared_ptr<DataAsset> DataAsset::LoadDescribed(Resources& resources, const std::string& name,
                                                    const TypeInfo* expected) {
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "resources" / (name + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  FileReadContext ctx(resources, resources.DisplayPath(file), "a data asset");
  Json j = resources.ReadJson(file);
  if (!j.is_object()) ctx.Fail("/", "expected an object, got " + JsonKindName(j));
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) ctx.Fail("/type", "a data asset needs a \"type\" text");
  const TypeInfo* type = TypeRegistry::Find(t->get<std::string>());
  if (!type || type->category != TypeInfo::Category::DATA_ASSET || !type->create)
    ctx.Fail("/type", "unknown data asset type " + Quoted(t->get<std::string>()));
  // The type must match exactly; one derived from the expected type is refused.
  if (expected && type != expected)
    ctx.Fail("/type", "expected a " + expected->name + ", found " + type->name);
  auto asset = std::static_pointer_cast<DataAsset>(type->create());
  SceneLoader::ReadFields(*asset, *type, j, ctx, "", {"type"});
  return asset;
}

namespace {

class TreeWriteContext : public WriteContext {
 public:
  // Climbs from the object to its topmost parent, putting each name in front: Knob, Door/Knob,
  // House/Door/Knob. This is the form FindByPath reads.
  std::string PathOf(const SceneObject* o) override {
    std::string path = o->name;
    for (Transform* t = o->transform()->parent(); t; t = t->parent())
      path = t->sceneObject()->name + "/" + path;
    return path;
  }
};

Json DescribeNode(const SceneObject& o, TreeWriteContext& ctx) {
  Json node = Json::object();
  node["name"] = o.name;
  node["tag"] = o.tag;
  std::string layerName = Layers::LayerToName(o.layer);
  // A layer without a name is written as its number; ReadLayer takes both forms.
  node["layer"] = layerName.empty() ? Json(o.layer) : Json(layerName);
  node["active"] = o.activeSelf();
  Json transform = Json::object();
  for (auto& f : Transform::StaticType().fields) transform[f.name] = f.write(*o.transform(), ctx);
  node["transform"] = transform;
  Json components = Json::array();
  for (auto& c : o.components()) {
    const TypeInfo* type = c->GetTypeInfo();
    // The transform is among the components but was written under its own key above. Destroyed
    // components may still be attached until they are removed, so they are left out.
    if (c.get() == o.transform() || c->IsDestroyed()) continue;
    Json cj = Json::object();
    cj["type"] = type ? type->name : std::string("?");
    cj["enabled"] = c->enabled();
    if (type)
      for (auto& f : type->fields) cj[f.name] = f.write(*c, ctx);
    Json state = c->DescribeState();
    // Set after the fields, so it would replace a field that is also called "state".
    if (!state.is_null()) cj["state"] = state;
    components.push_back(cj);
  }
  node["components"] = components;
  Json children = Json::array();
  for (Transform* child : o.transform()->children())
    if (!child->sceneObject()->IsDestroyed())
      children.push_back(DescribeNode(*child->sceneObject(), ctx));
  // Left out for an object without live children, while "components" is written even when empty.
  if (!children.empty()) node["children"] = children;
  return node;
}

}  // namespace

// Only children are checked for being destroyed; the given root is described regardless. Object
// references are written as paths from the topmost parent, even when root is deeper in the tree.
Json DescribeTree(const SceneObject& root) {
  TreeWriteContext ctx;
  return DescribeNode(root, ctx);
}

}  // namespace engine
