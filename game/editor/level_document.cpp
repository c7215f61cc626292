/*
 * Holds a level as its scene JSON and edits that JSON in place, so there is no second model to
 * keep in step. Element methods look an object up by name through Find, which accepts objects
 * whose prefab belongs to a palette kind, then read overrides with ComponentField or write them
 * with ComponentOf. Level-wide settings live on the set-up objects, which NewLevel creates and
 * FromScene insists on, so a document has to start from one of those two. Keys, doors and gates
 * are linked by name, so Delete also clears the links that point at what it removes.
 */
#include "game/editor/level_document.hpp"

#include <algorithm>
#include <cmath>

#include "game/level/door.hpp"

namespace game {

using engine::Json;
using engine::Vector2;

namespace {

// The objects of the common set-up, in the order the shipped levels have them.
const std::vector<std::string> kSetup{"GameManager", "PlayingScreen", "LevelSetup", "SideWalls"};

// Numbers as a level file writes them: a float rounded to a tenth of a thousandth, so
// 1.43f is written 1.43 and reads back as the same float.
double Num(float v) {
  // The float is widened before rounding: 1.43f is about 1.42999995, which times 10000 rounds to
  // 14300, and the division gives the double nearest to 1.43.
  return std::round(static_cast<double>(v) * 10000.0) / 10000.0;
}
Json Pair(Vector2 v) {
  return Json::array({Num(v.x), Num(v.y)});
}

// A missing field and one that is not a number both give the fallback, so callers can pass the
// result of ComponentField straight in.
float FloatAt(const Json* j, float fallback) {
  return j && j->is_number() ? j->get<float>() : fallback;
}

// An unknown name leaves the value untouched, so the caller must set its default before the call.
template <class E>
void EnumFromName(const std::string& name, E& value) {
  for (auto& e : engine::EnumTraits<E>::Entries())
    if (name == e.name) value = static_cast<E>(e.value);
}

// Lengths closer than this are one length (numbers are written to a tenth of a thousandth).
constexpr float kSameLength = 1e-4f;
// The shortest a folded door starts: a bar of no length would have no collider.
constexpr float kFoldedLength = 0.05f;

bool IsMover(const std::string& prefab) {
  return prefab == "HorizontalMover" || prefab == "VerticalMover";
}
bool IsSpinner(const std::string& prefab) {
  return prefab == "Spinner" || prefab == "DelayedSpinner";
}
// The two spinner prefabs keep their speed in different components; reading and writing both go
// through here so that they agree on which one.
std::string SpinType(const std::string& prefab) {
  return prefab == "DelayedSpinner" ? "RotatableStuff" : "RotateStuff";
}

}  // namespace

// Undoes the placing in reverse order: take off the position, turn back, then take off the offset.
// What remains is measured from the box's centre, so half the size plus the margin is the limit,
// edges included. A door of length 2 at the origin has offset (1, 0), so the point (1.5, 0)
// becomes (0.5, 0) and is inside.
bool ElementShape::Contains(Vector2 p, float margin) const {
  Vector2 local = engine::Rotate(p - position, -rotation) - offset;
  return std::abs(local.x) <= size.x * 0.5f + margin && std::abs(local.y) <= size.y * 0.5f + margin;
}

LevelDocument LevelDocument::NewLevel() {
  LevelDocument doc;
  doc.scene_ = Json{{"objects", Json::array()}};
  // These come before the setters below, which look the set-up objects up and dereference them.
  for (auto& prefab : kSetup) doc.scene_["objects"].push_back(Json{{"prefab", prefab}});
  doc.SetCountdownSeconds(30);
  // Follows the countdown because the thresholds are clamped against it: 30 seconds give a limit
  // of 29, so 10 and 20 are kept as given.
  doc.SetStarLevels(10, 20);
  doc.SetBallsNeeded(1);
  doc.SetHoldUntilFirstStroke(true);
  doc.Place("ball", {-1.5f, 2.5f});
  doc.Place("goal", {1.5f, -3.0f});
  return doc;
}

// Checks only the overall form and the set-up objects; the elements are taken as they are. The
// scene is copied, and error may be null when the caller does not need the reason.
std::optional<LevelDocument> LevelDocument::FromScene(const Json& scene, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<LevelDocument> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    return fail("not a level scene: it has no \"objects\"");
  // The level settings dereference some of these objects without looking again, so a scene that
  // lacks one is refused here.
  for (auto& prefab : kSetup) {
    bool found = std::any_of(scene["objects"].begin(), scene["objects"].end(), [&](auto& o) {
      return o.is_object() && o.value("prefab", "") == prefab;
    });
    if (!found) return fail("not a level scene: it has no " + prefab);
  }
  LevelDocument doc;
  doc.scene_ = scene;
  return doc;
}

// ---- elements ---------------------------------------------------------------------

std::vector<std::string> LevelDocument::Elements() const {
  // Names come in the order of the scene's list, which ElementAt relies on when elements overlap.
  // Objects without a name or outside the palette, such as the set-up, are left out.
  std::vector<std::string> names;
  for (auto& o : scene_["objects"])
    if (o.is_object() && KindOfPrefab(o.value("prefab", "")) && o.contains("name"))
      names.push_back(o["name"].get<std::string>());
  return names;
}

// With duplicate names the first object wins. The pointer leads into the scene's array, so adding
// or deleting an object can make it invalid; look the name up again afterwards.
const Json* LevelDocument::Find(const std::string& name) const {
  for (auto& o : scene_["objects"])
    if (o.is_object() && o.value("name", "") == name && KindOfPrefab(o.value("prefab", "")))
      return &o;
  return nullptr;
}

Json* LevelDocument::FindMutable(const std::string& name) {
  // The cast is sound because this method is not const, so the document it is called on may be
  // changed.
  return const_cast<Json*>(std::as_const(*this).Find(name));
}

Json* LevelDocument::SetupObject(const std::string& prefab) {
  for (auto& o : scene_["objects"])
    if (o.is_object() && o.value("prefab", "") == prefab) return &o;
  return nullptr;
}

std::string LevelDocument::PrefabOf(const std::string& name) const {
  const Json* o = Find(name);
  return o ? o->value("prefab", "") : "";
}

const PaletteKind* LevelDocument::KindOf(const std::string& name, int* variant,
                                         bool* paired) const {
  return KindOfPrefab(PrefabOf(name), variant, paired);
}

// Adds the component when it is missing, so calling this changes the node; use ComponentField for
// a plain read. The reference leads into the component array, and adding another component may
// move it, which is why callers ask again for each type.
Json& LevelDocument::ComponentOf(Json& node, const std::string& type) {
  Json& list = node["components"];
  if (!list.is_array()) list = Json::array();
  for (auto& c : list)
    if (c.value("type", "") == type) return c;
  list.push_back(Json{{"type", type}});
  return list.back();
}

// Null means that the level does not override the field, not that the prefab lacks it; callers
// then supply a default of their own.
const Json* LevelDocument::ComponentField(const Json& node, const std::string& type,
                                          const std::string& field) {
  auto list = node.find("components");
  if (list == node.end() || !list->is_array()) return nullptr;
  for (auto& c : *list)
    if (c.value("type", "") == type && c.contains(field)) return &c[field];
  return nullptr;
}

// An unknown name gives a default shape. The result is put together from the palette's size and
// the level's overrides, without the built object.
ElementShape LevelDocument::ShapeOf(const std::string& name) const {
  ElementShape shape;
  const Json* o = Find(name);
  const PaletteKind* kind = KindOf(name);
  if (!o || !kind) return shape;
  const Json t = o->value("transform", Json::object());
  if (t.contains("position"))
    shape.position = {t["position"][0].get<float>(), t["position"][1].get<float>()};
  shape.rotation = t.value("rotation", 0.0f);
  shape.size = kind->size;
  // Resize writes the size to the SpriteRenderer, so it is read back from there; an element that
  // was never resized keeps the palette's size.
  if (kind->sizing == ElementSizing::LENGTH || kind->sizing == ElementSizing::AREA) {
    if (const Json* s = ComponentField(*o, "SpriteRenderer", "size"))
      shape.size = {(*s)[0].get<float>(), (*s)[1].get<float>()};
  } else if (kind->sizing == ElementSizing::DOOR) {
    // A door grows from its position in one direction, so its box is centred half a length away:
    // length 3 gives offset (1.5, 0), turned together with the door. The length is the closed one,
    // even for a door that starts folded.
    const float length = DoorLengthOf(name);
    shape.size = {length, kind->size.y};
    shape.offset = {length * 0.5f, 0};
    // With isNormalDoor set the door keeps the transform's rotation read above; otherwise its type
    // decides the angle and that rotation is ignored.
    const Json* normal = ComponentField(*o, "Door", "isNormalDoor");
    if (!(normal && normal->get<bool>())) shape.rotation = Door::RotationOf(DoorTypeOf(name));
  }
  return shape;
}

// Searches from the end, so where elements overlap the one later in the scene wins. An empty
// string means nothing was hit.
std::string LevelDocument::ElementAt(Vector2 p, float margin) const {
  auto names = Elements();
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    if (ShapeOf(*it).Contains(p, margin)) return *it;
  return "";
}

// Checks every object in the scene, not just elements, and takes the lowest free number: with
// "Wall 1" and "Wall 3" present the next is "Wall 2".
std::string LevelDocument::FreeName(const std::string& base) const {
  auto taken = [&](const std::string& n) {
    return std::any_of(scene_["objects"].begin(), scene_["objects"].end(),
                       [&](auto& o) { return o.is_object() && o.value("name", "") == n; });
  };
  for (int i = 1;; ++i) {
    std::string n = base + " " + std::to_string(i);
    if (!taken(n)) return n;
  }
}

std::string LevelDocument::Place(const std::string& kindId, Vector2 at) {
  const PaletteKind* kind = FindKind(kindId);
  if (!kind) return "";
  std::string name = FreeName(kind->label);
  Json node{{"prefab", kind->prefabs.front()},
            {"name", name},
            {"transform", Json{{"position", Pair(at)}}}};
  // Added before the adjustments below, since Resize, SetJammed and LinkGate find their element by
  // name in the scene.
  scene_["objects"].push_back(node);
  if (kind->id == "wall") Resize(name, {1.6f, kind->size.y});
  if (kind->id == "door") ComponentOf(*FindMutable(name), "Door")["doorState"] = "STOP";
  if (kind->id == "jammed") SetJammed(name, true);
  // A kind with paired prefabs is placed as two objects, the second 2 units higher, and linked at
  // once. The name of the first is returned.
  if (!kind->pairedPrefabs.empty()) {
    std::string out = FreeName(kind->label + " out");
    scene_["objects"].push_back(Json{{"prefab", kind->pairedPrefabs.front()},
                                     {"name", out},
                                     {"transform", Json{{"position", Pair(at + Vector2{0, 2})}}}});
    LinkGate(name, out);
  }
  return name;
}

bool LevelDocument::Move(const std::string& name, Vector2 at) {
  Json* o = FindMutable(name);
  if (!o) return false;
  (*o)["transform"]["position"] = Pair(at);
  return true;
}

bool LevelDocument::Rotate(const std::string& name, float degrees) {
  Json* o = FindMutable(name);
  if (!o) return false;
  // Kept in (-180, 180] so a turn read back is the turn given.
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign and leaves a value between -360 and 360, so one step either way is enough:
  // 270 becomes -90, and -180 becomes 180.
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  // Without this flag ShapeOf takes the angle from the door's type and the new rotation would have
  // no effect there. SetDoorType takes the flag away again.
  if (PrefabOf(name) == "Door") ComponentOf(*o, "Door")["isNormalDoor"] = true;
  (*o)["transform"]["rotation"] = Num(d);
  return true;
}

bool LevelDocument::Resize(const std::string& name, Vector2 size) {
  Json* o = FindMutable(name);
  const PaletteKind* kind = KindOf(name);
  if (!o || !kind || kind->sizing == ElementSizing::FIXED) return false;
  const float w = std::clamp(size.x, 0.2f, 12.0f);
  if (kind->sizing == ElementSizing::DOOR) {
    // A door that starts closed keeps doing so; a folded one keeps its start, within reach.
    const float start = DoorStartLengthOf(name);
    // Judged before closeScale is written, as it compares the start with the old length. A door of
    // length 3 starting at 1 counts as folded; resized to 0.5 its start is cut to 0.5, so it is no
    // longer folded and SyncDoorGuide drops the guide.
    const bool folded = start < DoorLengthOf(name) - kSameLength;
    ComponentOf(*o, "Door")["closeScale"] = Num(w);
    (*o)["transform"]["scale"] = Json::array({Num(folded ? std::min(start, w) : w), 1});
    SyncDoorGuide(*o);
    return true;
  }
  // Kinds sized by length alone keep the height they have; the height asked for is ignored.
  const float h =
      kind->sizing == ElementSizing::AREA ? std::clamp(size.y, 0.1f, 12.0f) : ShapeOf(name).size.y;
  const std::string prefab = PrefabOf(name);
  // The mover's own size is four half extents, so it must follow the box: 2 by 0.5 gives [1, 0.25,
  // 1, 0.25].
  if (IsMover(prefab))
    ComponentOf(*o, "straightMove")["size"] =
        Json::array({Num(w / 2), Num(h / 2), Num(w / 2), Num(h / 2)});
  // Sprite and collider get the same size, so what is seen is what is hit.
  ComponentOf(*o, "SpriteRenderer")["size"] = Pair({w, h});
  ComponentOf(*o, "BoxCollider2D")["size"] = Pair({w, h});
  // The child's sprite is a square a little wider than the bar is long: a width of 2 gives 2.1 by
  // 2.1.
  if (IsSpinner(prefab))
    ComponentOf((*o)["overrides"]["Sweep"], "SpriteRenderer")["size"] = Pair({w + 0.1f, w + 0.1f});
  return true;
}

std::string LevelDocument::Duplicate(const std::string& name) {
  const Json* o = Find(name);
  const PaletteKind* kind = KindOf(name);
  if (!o || !kind) return "";
  // A full copy, taken before the array grows. Links come along: a copied key works the same doors
  // and a copied in-gate leads to the same out-gate.
  Json copy = *o;
  std::string base = name;
  // "Wall 3" copies to "Wall 4", not "Wall 3 1".
  if (auto space = base.find_last_of(' ');
      space != std::string::npos &&
      base.find_first_not_of("0123456789", space + 1) == std::string::npos)
    base = base.substr(0, space);
  copy["name"] = FreeName(base);
  scene_["objects"].push_back(copy);
  ElementShape shape = ShapeOf(name);
  // Shifted a little so that the copy does not hide exactly over its source. From here on both are
  // reached by name, since the push may have moved the object o pointed to.
  Move(copy["name"], shape.position + Vector2{0.3f, -0.3f});
  return copy["name"];
}

bool LevelDocument::Delete(const std::string& name) {
  auto& objects = scene_["objects"];
  // Same test as Find, repeated because erase needs an iterator. Deleting one gate of a pair
  // leaves the other in the scene.
  auto it = std::find_if(objects.begin(), objects.end(), [&](auto& o) {
    return o.is_object() && o.value("name", "") == name && KindOfPrefab(o.value("prefab", ""));
  });
  if (it == objects.end()) return false;
  objects.erase(it);
  for (auto& o : objects) {
    if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
    for (auto& c : o["components"]) {
      if (c.value("type", "") == "InGate" && c.value("outGate", "") == name) c.erase("outGate");
      if (c.value("type", "") == "KeyOfDoor" && c.contains("doors")) {
        // Entry i of doorGoalStates belongs to entry i of doors, so both lists are rebuilt
        // together. Deleting B from doors A, B, C with states OPENING, CLOSING, OPENING leaves A,
        // C with OPENING, OPENING.
        Json doors = Json::array(), states = Json::array();
        for (size_t i = 0; i < c["doors"].size(); ++i) {
          if (c["doors"][i] == name) continue;
          doors.push_back(c["doors"][i]);
          if (c.contains("doorGoalStates") && i < c["doorGoalStates"].size())
            states.push_back(c["doorGoalStates"][i]);
        }
        c["doors"] = doors;
        c["doorGoalStates"] = states;
      }
    }
  }
  return true;
}

// The same index picks from prefabs and pairedPrefabs, so the two lists of a kind must match in
// order and length. Asking for the current variant returns early and leaves partners alone.
bool LevelDocument::SetVariant(const std::string& name, int variant) {
  int current = 0;
  bool paired = false;
  const PaletteKind* kind = KindOf(name, &current, &paired);
  if (!kind || variant < 0 || variant >= static_cast<int>(kind->prefabs.size())) return false;
  if (variant == current) return true;
  auto& list = paired ? kind->pairedPrefabs : kind->prefabs;
  (*FindMutable(name))["prefab"] = list[variant];
  if (!kind->pairedPrefabs.empty()) {
    // The pair keeps one colour: the in-gate's partner, or the in-gates leading here.
    std::vector<std::string> partners;
    if (!paired && !OutGateOf(name).empty()) partners.push_back(OutGateOf(name));
    if (paired)
      for (auto& n : Elements())
        if (OutGateOf(n) == name) partners.push_back(n);
    // Each partner takes its prefab from the list for its own side, so an in-gate stays an in-gate
    // while its variant changes.
    for (auto& p : partners) {
      bool partnerPaired = false;
      KindOf(p, nullptr, &partnerPaired);
      (*FindMutable(p))["prefab"] = (partnerPaired ? kind->pairedPrefabs : kind->prefabs)[variant];
    }
  }
  return true;
}

// ---- fields -----------------------------------------------------------------------

DoorType LevelDocument::DoorTypeOf(const std::string& door) const {
  const Json* o = Find(door);
  const Json* t = o ? ComponentField(*o, "Door", "doorType") : nullptr;
  // Stands when the level gives no type or one that EnumFromName does not know.
  DoorType type = DoorType::LET_TO_RIGHT;
  if (t && t->is_string()) EnumFromName(t->get<std::string>(), type);
  return type;
}

bool LevelDocument::SetDoorType(const std::string& door, DoorType type) {
  Json* o = FindMutable(door);
  if (!o || PrefabOf(door) != "Door") return false;
  Json& c = ComponentOf(*o, "Door");
  c["doorType"] = engine::EnumName(type);
  // Undoes what Rotate stored: without the flag and the rotation the angle comes from the type
  // again.
  c.erase("isNormalDoor");
  (*o)["transform"].erase("rotation");
  return true;
}

float LevelDocument::DoorLengthOf(const std::string& door) const {
  const Json* o = Find(door);
  if (!o) return 0;
  // A door without closeScale is as long as it starts, so it counts as closed, not folded.
  return FloatAt(ComponentField(*o, "Door", "closeScale"), DoorStartLengthOf(door));
}

float LevelDocument::DoorStartLengthOf(const std::string& door) const {
  const Json* o = Find(door);
  if (!o || !o->contains("transform") || !(*o)["transform"].contains("scale")) return 1;
  return FloatAt(&(*o)["transform"]["scale"][0], 1);
}

bool LevelDocument::SetDoorStartLength(const std::string& door, float length) {
  Json* o = FindMutable(door);
  if (!o || PrefabOf(door) != "Door") return false;
  // Read before the scale changes, because without closeScale the length falls back to that scale.
  // A door with only scale 3, set to start at 1, gets closeScale 3 and scale 1; without storing it
  // first, its length would shrink to 1.
  const float closed = DoorLengthOf(door);
  ComponentOf(*o, "Door")["closeScale"] = Num(closed);
  (*o)["transform"]["scale"] = Json::array({Num(std::clamp(length, kFoldedLength, closed)), 1});
  SyncDoorGuide(*o);
  return true;
}

// Call after both the scale and closeScale are final. Callers have already written the Door
// component, so the component list exists.
void LevelDocument::SyncDoorGuide(Json& door) {
  const Json& t = door["transform"];
  const float start = t.contains("scale") ? t["scale"][0].get<float>() : 1.0f;
  const bool folded =
      start < FloatAt(ComponentField(door, "Door", "closeScale"), start) - kSameLength;
  Json& list = door["components"];
  auto guide = [](const Json& c) {
    const std::string type = c.value("type", "");
    return type == "LineRenderer" || type == "DoorGuide";
  };
  const bool shown = std::any_of(list.begin(), list.end(), guide);
  // Already right either way, so repeated calls neither add a second guide nor disturb the list.
  if (folded == shown) return;
  if (!folded) {
    Json kept = Json::array();
    for (auto& c : list)
      if (!guide(c)) kept.push_back(c);
    list = kept;
    return;
  }
  // The guide has the door's colour, faint, under everything.
  list.push_back(Json{{"type", "LineRenderer"},
                      {"startColor", "#4C6EF540"},
                      {"endColor", "#4C6EF540"},
                      {"startWidth", 0.25},
                      {"endWidth", 0.25},
                      {"sortingLayerName", "Background"}});
  list.push_back(Json{{"type", "DoorGuide"}});
}

// Entries that are not strings are skipped, so positions in the result need not match those in
// doorGoalStates.
std::vector<std::string> LevelDocument::DoorsOf(const std::string& key) const {
  std::vector<std::string> doors;
  const Json* o = Find(key);
  if (const Json* d = o ? ComponentField(*o, "KeyOfDoor", "doors") : nullptr)
    for (auto& n : *d)
      if (n.is_string()) doors.push_back(n.get<std::string>());
  return doors;
}

bool LevelDocument::ToggleKeyDoor(const std::string& key, const std::string& door) {
  Json* o = FindMutable(key);
  const PaletteKind* kind = KindOf(key);
  if (!o || !kind || (kind->id != "key" && kind->id != "solidkey")) return false;
  if (PrefabOf(door) != "Door") return false;
  Json& c = ComponentOf(*o, "KeyOfDoor");
  if (!c.contains("doors")) c["doors"] = Json::array();
  if (!c.contains("doorGoalStates")) c["doorGoalStates"] = Json::array();
  auto& doors = c["doors"];
  auto& states = c["doorGoalStates"];
  // A door already linked is unlinked, along with its state at the same index, so that the later
  // pairs still line up.
  for (size_t i = 0; i < doors.size(); ++i) {
    if (doors[i] != door) continue;
    doors.erase(doors.begin() + static_cast<long>(i));
    if (i < states.size()) states.erase(states.begin() + static_cast<long>(i));
    return true;
  }
  // A folded door is there to be closed; any other to be opened.
  const bool folded = DoorStartLengthOf(door) < DoorLengthOf(door) - kSameLength;
  // Both lists grow together. A door of length 3 starting at 1 gets CLOSING; one starting at its
  // full length gets OPENING.
  states.push_back(folded ? "CLOSING" : "OPENING");
  doors.push_back(door);
  return true;
}

// Also false when the key is not linked to the door, so ask DoorsOf when that difference matters.
bool LevelDocument::KeyClosesDoor(const std::string& key, const std::string& door) const {
  const Json* o = Find(key);
  const Json* doors = o ? ComponentField(*o, "KeyOfDoor", "doors") : nullptr;
  const Json* states = o ? ComponentField(*o, "KeyOfDoor", "doorGoalStates") : nullptr;
  if (!doors || !states) return false;
  for (size_t i = 0; i < doors->size() && i < states->size(); ++i)
    if ((*doors)[i] == door) return (*states)[i] == "CLOSING";
  return false;
}

// Changes the goal of an existing link and returns false when there is none; ToggleKeyDoor makes
// the link.
bool LevelDocument::SetKeyClosesDoor(const std::string& key, const std::string& door, bool closes) {
  Json* o = FindMutable(key);
  if (!o) return false;
  Json& c = ComponentOf(*o, "KeyOfDoor");
  if (!c.contains("doors") || !c.contains("doorGoalStates")) return false;
  for (size_t i = 0; i < c["doors"].size() && i < c["doorGoalStates"].size(); ++i) {
    if (c["doors"][i] != door) continue;
    c["doorGoalStates"][i] = closes ? "CLOSING" : "OPENING";
    return true;
  }
  return false;
}

bool LevelDocument::KeyTakesStrokes(const std::string& key) const {
  const Json* o = Find(key);
  const Json* tag = o ? ComponentField(*o, "KeyOfDoor", "affectTag") : nullptr;
  return tag && *tag == "DynamicScribble";
}

bool LevelDocument::SetKeyTakesStrokes(const std::string& key, bool strokes) {
  Json* o = FindMutable(key);
  if (!o || !KindOf(key) || (KindOf(key)->id != "key" && KindOf(key)->id != "solidkey"))
    return false;
  Json& c = ComponentOf(*o, "KeyOfDoor");
  // The default is stored as no field at all, which KeyTakesStrokes reads as false.
  if (strokes)
    c["affectTag"] = "DynamicScribble";
  else
    c.erase("affectTag");
  return true;
}

std::string LevelDocument::OutGateOf(const std::string& inGate) const {
  const Json* o = Find(inGate);
  const Json* out = o ? ComponentField(*o, "InGate", "outGate") : nullptr;
  return out && out->is_string() ? out->get<std::string>() : "";
}

// The direction matters: the first gate must come from the kind's prefabs and the second from its
// pairedPrefabs. A new link replaces the in-gate's old one, while several in-gates may share one
// out-gate.
bool LevelDocument::LinkGate(const std::string& inGate, const std::string& outGate) {
  bool inPaired = true, outPaired = false;
  const PaletteKind* a = KindOf(inGate, nullptr, &inPaired);
  const PaletteKind* b = KindOf(outGate, nullptr, &outPaired);
  if (!a || !b || a->id != "gate" || b->id != "gate" || inPaired || !outPaired) return false;
  ComponentOf(*FindMutable(inGate), "InGate")["outGate"] = outGate;
  return true;
}

MoverPath LevelDocument::PathOf(const std::string& mover) const {
  MoverPath path;
  const Json* o = Find(mover);
  if (!o) return path;
  // The fallbacks here stand in for fields the level does not override, so a mover without
  // overrides reads as -1.5 to 1.5 at speed 1 with no delay.
  path.minAmplitude = FloatAt(ComponentField(*o, "straightMove", "minAmplitude"), -1.5f);
  path.maxAmplitude = FloatAt(ComponentField(*o, "straightMove", "maxAmplitude"), 1.5f);
  path.speed = FloatAt(ComponentField(*o, "straightMove", "moveSpeed"), 1);
  path.delay = FloatAt(ComponentField(*o, "straightMove", "delayStartTime"), 0);
  return path;
}

bool LevelDocument::SetPath(const std::string& mover, const MoverPath& path) {
  Json* o = FindMutable(mover);
  if (!o || !IsMover(PrefabOf(mover))) return false;
  Json& c = ComponentOf(*o, "straightMove");
  c["moveSpeed"] = Num(std::clamp(path.speed, 0.0f, 20.0f));
  // The ends may be given in either order: 2 and -1 are stored as -1 and 2.
  c["minAmplitude"] = Num(std::min(path.minAmplitude, path.maxAmplitude));
  c["maxAmplitude"] = Num(std::max(path.minAmplitude, path.maxAmplitude));
  // A delay of zero or less is stored by leaving the field out, which PathOf reads back as 0.
  if (path.delay > 0)
    c["delayStartTime"] = Num(std::min(path.delay, 60.0f));
  else
    c.erase("delayStartTime");
  return true;
}

float LevelDocument::SpinSpeedOf(const std::string& spinner) const {
  const Json* o = Find(spinner);
  return o ? FloatAt(ComponentField(*o, SpinType(PrefabOf(spinner)), "rotationSpeed"), 60) : 0;
}

// The sign is kept, so a spinner can turn either way, up to two full turns a second.
bool LevelDocument::SetSpinSpeed(const std::string& spinner, float degreesPerSecond) {
  Json* o = FindMutable(spinner);
  if (!o || !IsSpinner(PrefabOf(spinner))) return false;
  ComponentOf(*o, SpinType(PrefabOf(spinner)))["rotationSpeed"] =
      Num(std::clamp(degreesPerSecond, -720.0f, 720.0f));
  return true;
}

// Jammed needs an explicit canRotate of false; a missing field counts as free to turn.
bool LevelDocument::JammedOf(const std::string& spinner) const {
  const Json* o = Find(spinner);
  const Json* can = o ? ComponentField(*o, "RotatableStuff", "canRotate") : nullptr;
  return PrefabOf(spinner) == "DelayedSpinner" && can && !can->get<bool>();
}

bool LevelDocument::SetJammed(const std::string& spinner, bool jammed) {
  Json* o = FindMutable(spinner);
  if (!o || PrefabOf(spinner) != "DelayedSpinner") return false;
  ComponentOf(*o, "RotatableStuff")["canRotate"] = !jammed;
  return true;
}

// ---- the level --------------------------------------------------------------------

Json& LevelDocument::TimerOverride() {
  // Creates the override path and the component where they are missing, so a caller always gets
  // something to write to.
  Json& timer = (*SetupObject("PlayingScreen"))["overrides"]["Canvas/Timer"];
  return ComponentOf(timer, "TimeWindow");
}

int LevelDocument::countdownSeconds() const {
  // The cast lets a const getter use TimerOverride, so even reading may add an empty override to
  // the scene.
  return const_cast<LevelDocument*>(this)->TimerOverride().value("countDownTime", 30);
}

bool LevelDocument::SetCountdownSeconds(int seconds) {
  TimerOverride()["countDownTime"] = std::clamp(seconds, 5, 600);
  // The thresholds stay below the time there is.
  auto stars = starLevels();
  // Stores the old thresholds again so that they are clamped to the new time: at 15 seconds, 10
  // and 20 become 10 and 14; at 5 seconds they become 3 and 4.
  SetStarLevels(stars[0], stars[1]);
  return true;
}

std::vector<int> LevelDocument::starLevels() const {
  Json& t = const_cast<LevelDocument*>(this)->TimerOverride();
  // Anything but a list of exactly two entries is treated as not set.
  if (t.contains("starLevel") && t["starLevel"].is_array() && t["starLevel"].size() == 2)
    return {t["starLevel"][0].get<int>(), t["starLevel"][1].get<int>()};
  return {10, 20};
}

bool LevelDocument::SetStarLevels(int twoStars, int threeStars) {
  Json& t = TimerOverride();
  const int limit = t.value("countDownTime", 30) - 1;
  // The upper threshold is settled first because the lower one is held below it: with 30 seconds,
  // 25 and 12 are stored as 11 and 12.
  const int three = std::clamp(threeStars, 1, limit);
  const int two = std::clamp(twoStars, 0, three - 1);
  t["starLevel"] = Json::array({two, three});
  return true;
}

// Like the timer getters this may add the component, here an empty TargetScore, when the level has
// none.
int LevelDocument::ballsNeeded() const {
  Json& setup = *const_cast<LevelDocument*>(this)->SetupObject("LevelSetup");
  return ComponentOf(setup, "TargetScore").value("levelGoal", 1);
}

bool LevelDocument::SetBallsNeeded(int balls) {
  ComponentOf(*SetupObject("LevelSetup"), "TargetScore")["levelGoal"] = std::clamp(balls, 1, 50);
  return true;
}

bool LevelDocument::holdUntilFirstStroke() const {
  Json& setup = *const_cast<LevelDocument*>(this)->SetupObject("LevelSetup");
  return ComponentOf(setup, "BallHolder").value("holdUntilFirstStroke", false);
}

bool LevelDocument::SetHoldUntilFirstStroke(bool hold) {
  ComponentOf(*SetupObject("LevelSetup"), "BallHolder")["holdUntilFirstStroke"] = hold;
  return true;
}

// Tests each step of the path before reading, so unlike the getters above it adds nothing. No
// override, or an unknown name, means DOWN.
GravityDirection LevelDocument::gravity() const {
  const Json* setup = const_cast<LevelDocument*>(this)->SetupObject("LevelSetup");
  GravityDirection d = GravityDirection::DOWN;
  if (setup->contains("overrides") && (*setup)["overrides"].contains("GravityController"))
    if (const Json* f = ComponentField((*setup)["overrides"]["GravityController"],
                                       "GravityController", "settingGravityDirection"))
      EnumFromName(f->get<std::string>(), d);
  return d;
}

bool LevelDocument::SetGravity(GravityDirection direction) {
  Json& setup = *SetupObject("LevelSetup");
  // DOWN is stored as no override, and an overrides object left empty goes too, so switching away
  // and back leaves no trace. Overrides for other children stay.
  if (direction == GravityDirection::DOWN) {
    if (setup.contains("overrides")) {
      setup["overrides"].erase("GravityController");
      if (setup["overrides"].empty()) setup.erase("overrides");
    }
    return true;
  }
  ComponentOf(setup["overrides"]["GravityController"],
              "GravityController")["settingGravityDirection"] = engine::EnumName(direction);
  return true;
}

}  // namespace game
