// Every palette kind behaves in a level made in the editor as in the shipped level that
// uses it: each row rebuilds a shipped level from a new level with the editor's own
// operations (place, move, turn, resize, the fields and links a level sets), saves it as
// that level in a scratch assets folder, and the level's recorded solution still
// finishes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "game/editor/level_editor.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/json_file.hpp"

using engine::Json;
using game::LevelDocument;
using game::LevelEditor;
namespace fs = std::filesystem;

using testing_support::ReadJsonFile;

namespace {

engine::Vector2 Pair(const Json& j) {
  return {j[0].get<float>(), j[1].get<float>()};
}

const Json* Component(const Json& node, const std::string& type) {
  if (!node.contains("components")) return nullptr;
  for (auto& c : node["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// The shipped level made again, element by element, through the editor; `without` (a
// shipped element's name) is deleted from it at the end.
Json Rebuild(const Json& shipped, const std::string& without = "") {
  LevelEditor editor;
  auto edit = [&](auto change) { editor.Edit(change); };
  // The new level's own ball and goal go; the shipped ones are placed in their order.
  for (const std::string& name : editor.doc().Elements())
    edit([&](LevelDocument& d) { return d.Delete(name); });

  std::map<std::string, std::string> names;  // shipped name -> the editor's
  for (const Json& o : shipped["objects"]) {
    const std::string prefab = o.value("prefab", "");
    if (prefab == "PlayingScreen" && o.contains("overrides")) {
      const Json* timer = Component(o["overrides"]["Canvas/Timer"], "TimeWindow");
      edit([&](LevelDocument& d) {
        return d.SetCountdownSeconds(timer->value("countDownTime", 30));
      });
      edit([&](LevelDocument& d) {
        return d.SetStarLevels((*timer)["starLevel"][0], (*timer)["starLevel"][1]);
      });
    }
    if (prefab == "LevelSetup") {
      if (const Json* holder = Component(o, "BallHolder"))
        edit([&](LevelDocument& d) {
          return d.SetHoldUntilFirstStroke(holder->value("holdUntilFirstStroke", false));
        });
      if (const Json* target = Component(o, "TargetScore"))
        edit([&](LevelDocument& d) { return d.SetBallsNeeded(target->value("levelGoal", 1)); });
      if (o.contains("overrides"))
        edit([&](LevelDocument& d) { return d.SetGravity(game::GravityDirection::UP); });
    }
    int variant = 0;
    bool paired = false;
    const game::PaletteKind* kind = game::KindOfPrefab(prefab, &variant, &paired);
    if (!kind || paired) continue;  // out-gates come with their in-gate
    const std::string shippedName = o.value("name", prefab);
    const Json& t = o["transform"];
    std::string name;
    edit(
        [&](LevelDocument& d) { return !(name = d.Place(kind->id, Pair(t["position"]))).empty(); });
    names[shippedName] = name;
    edit([&](LevelDocument& d) { return d.SetVariant(name, variant); });
    if (t.contains("rotation"))
      edit([&](LevelDocument& d) { return d.Rotate(name, t["rotation"].get<float>()); });
    if (const Json* sprite = Component(o, "SpriteRenderer"))
      edit([&](LevelDocument& d) { return d.Resize(name, Pair((*sprite)["size"])); });
    if (const Json* door = Component(o, "Door")) {
      const float start = t["scale"][0].get<float>();
      edit([&](LevelDocument& d) { return d.Resize(name, {door->value("closeScale", start), 1}); });
      edit([&](LevelDocument& d) { return d.SetDoorStartLength(name, start); });
      game::DoorType type{};
      for (auto& e : engine::EnumTraits<game::DoorType>::Entries())
        if (door->value("doorType", "") == e.name) type = static_cast<game::DoorType>(e.value);
      // A door turned freely keeps its turn.
      if (!door->value("isNormalDoor", false))
        edit([&](LevelDocument& d) { return d.SetDoorType(name, type); });
    }
    if (const Json* mover = Component(o, "straightMove")) {
      game::MoverPath path;
      path.minAmplitude = (*mover)["minAmplitude"];
      path.maxAmplitude = (*mover)["maxAmplitude"];
      path.speed = (*mover)["moveSpeed"];
      path.delay = mover->value("delayStartTime", 0.0f);
      edit([&](LevelDocument& d) { return d.SetPath(name, path); });
    }
    for (const char* spin : {"RotateStuff", "RotatableStuff"})
      if (const Json* s = Component(o, spin)) {
        if (s->contains("rotationSpeed"))
          edit([&](LevelDocument& d) { return d.SetSpinSpeed(name, (*s)["rotationSpeed"]); });
        if (s->contains("canRotate"))
          edit([&](LevelDocument& d) { return d.SetJammed(name, !(*s)["canRotate"].get<bool>()); });
      }
  }
  // Links, once every element is there.
  for (const Json& o : shipped["objects"]) {
    if (!names.count(o.value("name", ""))) continue;
    const std::string name = names.at(o["name"]);
    if (const Json* key = Component(o, "KeyOfDoor")) {
      for (size_t i = 0; i < (*key)["doors"].size(); ++i) {
        const std::string door = names.at((*key)["doors"][i]);
        const bool closes = (*key)["doorGoalStates"][i] == "CLOSING";
        edit([&](LevelDocument& d) { return d.ToggleKeyDoor(name, door); });
        edit([&](LevelDocument& d) { return d.SetKeyClosesDoor(name, door, closes); });
      }
      if (key->value("affectTag", "") == "DynamicScribble")
        edit([&](LevelDocument& d) { return d.SetKeyTakesStrokes(name, true); });
    }
    if (const Json* gate = Component(o, "InGate")) {
      // The out-gate the editor placed with it goes where the shipped one is.
      const std::string out = editor.doc().OutGateOf(name);
      for (const Json& other : shipped["objects"])
        if (other.value("name", "") == (*gate)["outGate"])
          edit([&](LevelDocument& d) { return d.Move(out, Pair(other["transform"]["position"])); });
    }
  }
  if (!without.empty()) edit([&](LevelDocument& d) { return d.Delete(names.at(without)); });
  return editor.doc().scene();
}

struct Row {
  int level;
  const char* kinds;  // what the row shows working
  // An element the solution needs: without it the rebuilt level is not finished.
  const char* needed = nullptr;
  // An element the rebuilt level holds exactly as the shipped one (its place and parts).
  const char* same = nullptr;
};

// A node's place and parts, their keys in any order.
nlohmann::json Parts(const Json& node) {
  return nlohmann::json::parse(
      Json{{"transform", node["transform"]}, {"components", node["components"]}}.dump());
}

const Json& Named(const Json& scene, const std::string& name) {
  for (const Json& o : scene["objects"])
    if (o.value("name", "") == name) return o;
  return scene;
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << "Level" << row.level << " (" << row.kinds << ")";
}

class EditorRebuildTest : public ::testing::TestWithParam<Row> {};

// The recorded solution's exit status on the level as rebuilt.
int PlaySolution(const std::string& level, const Json& rebuilt, std::string& said) {
  const fs::path source = testing_support::SourceAssets();
  testing_support::ScratchAssets assets;
  assets.Write("scenes/" + level + ".json", rebuilt.dump(2));
  testing_support::TempDir data("scribball-rebuild");
  auto r = testing_support::RunProgram(
      testing_support::AppPath(SCRIBBALL_APP_PATH),
      {"--data-dir", data.path().string(), "--assets", assets.path().string(), "--headless",
       "--replay", (source / "solutions" / (level + ".json")).string(), "--mode", "classic"});
  said = r.out + r.err + rebuilt.dump(1);
  return r.exitCode;
}

TEST_P(EditorRebuildTest, TheRecordedSolutionFinishesTheRebuiltLevel) {
  const std::string level = "Level" + std::to_string(GetParam().level);
  const Json shipped = ReadJsonFile(testing_support::SourceAssets() / "scenes" / (level + ".json"));
  std::string said;
  const Json rebuilt = Rebuild(shipped);
  EXPECT_EQ(PlaySolution(level, rebuilt, said), 0) << GetParam().kinds << "\n" << said;
  if (GetParam().same) {
    // The editor names it by its kind: the one of that prefab.
    const std::string prefab = Named(shipped, GetParam().same)["prefab"];
    for (const Json& o : rebuilt["objects"]) {
      if (o.value("prefab", "") != prefab) continue;
      EXPECT_EQ(Parts(o), Parts(Named(shipped, GetParam().same))) << o.dump(1);
    }
  }
  // What it needs works as in the shipped level: without it, no finish.
  if (GetParam().needed) {
    EXPECT_NE(PlaySolution(level, Rebuild(shipped, GetParam().needed), said), 0)
        << "without " << GetParam().needed << "\n"
        << said;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Palette, EditorRebuildTest,
    ::testing::Values(Row{2, "wall, two balls, goal"}, Row{9, "down switch, gravity up"},
                      Row{23, "up switch, show trigger, hidden wall"}, Row{11, "invert switch"},
                      Row{15, "key and door", "Key"},
                      Row{20, "key closing a folded door", "Key", "Bridge"},
                      Row{10, "solid key taken by strokes, door"}, Row{12, "orange gates"},
                      Row{21, "cyan gates"}, Row{17, "pink gates, jammed spinner"},
                      Row{16, "hide trigger, shown wall"}, Row{7, "horizontal mover"},
                      Row{18, "vertical mover"}, Row{22, "spinner"}, Row{8, "no-drawing area"}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

}  // namespace
