// The editing operations on a level and their history: every kind of edit undoes to the
// level as it was and redoes to the level it made; links follow the elements they join.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/editor/level_editor.hpp"

using engine::Json;
using game::LevelDocument;
using game::LevelEditor;

namespace {

// A level holding one element of each kind the edits below work on.
struct Fixture {
  LevelEditor editor;
  // Names that Place returned for each element. Every later call addresses an element by its name,
  // so these stay usable on copies of the document and after an undo.
  std::string wall, key, door, gate, out, mover, spinner, jammed, zone;
  Fixture() {
    // A new level already holds a ball and a goal, so the elements placed here come on top of
    // those two.
    LevelDocument doc = LevelDocument::NewLevel();
    wall = doc.Place("wall", {0, 0});
    key = doc.Place("key", {-1, 1});
    door = doc.Place("door", {1, 1});
    gate = doc.Place("gate", {-1, -2});
    // Placing a gate also brings its linked out gate, whose name has to be asked for separately.
    out = doc.OutGateOf(gate);
    mover = doc.Place("mover", {0, 2});
    spinner = doc.Place("spinner", {0, -1});
    jammed = doc.Place("jammed", {1, -1});
    zone = doc.Place("noDraw", {0, 3});
    // The editor is built from the finished document, so none of the placements above count as
    // steps. Tests rely on this when they expect canUndo to be false after taking back a single
    // edit.
    editor = LevelEditor(doc);
  }
};

// One row of the table below. The edit returns whether it changed the level, and takes the fixture
// because element names are known only once the test has built it.
struct EditCase {
  const char* what;
  std::function<bool(LevelDocument&, const Fixture&)> edit;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.what;
}

class UndoRedoTest : public ::testing::TestWithParam<EditCase> {};

// Compares whole scenes as JSON, so a field that an undo forgets to restore fails the case even if
// no accessor reads it. Each case gets a fresh fixture and makes exactly one step, so one Undo
// must empty the history and one Redo must use up what can be redone.
TEST_P(UndoRedoTest, AnEditUndoesToTheLevelBeforeAndRedoesToTheLevelAfter) {
  Fixture f;
  const Json before = f.editor.doc().scene();
  ASSERT_TRUE(f.editor.Edit([&](LevelDocument& d) { return GetParam().edit(d, f); }));
  const Json after = f.editor.doc().scene();
  // Without this check an edit that returned true but did nothing would pass the undo and redo
  // comparisons trivially.
  ASSERT_NE(after, before) << "the edit changed nothing";
  // The result still reads as a level.
  ASSERT_TRUE(LevelDocument::FromScene(after).has_value());

  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.editor.doc().scene(), before);
  EXPECT_FALSE(f.editor.canUndo());
  ASSERT_TRUE(f.editor.Redo());
  EXPECT_EQ(f.editor.doc().scene(), after);
  EXPECT_FALSE(f.editor.canRedo());
}

INSTANTIATE_TEST_SUITE_P(
    EveryEdit, UndoRedoTest,
    ::testing::Values(
        EditCase{"place",
                 [](auto& d, auto&) {
                   // Place returns the new name, empty on failure, which is turned here into the
                   // bool an edit has to return.
                   return !d.Place("ball", {0.5f, 0.5f}).empty();
                 }},
        EditCase{"move",
                 [](auto& d, auto& f) {
                   return d.Move(f.wall, {1.25f, -0.5f});
                 }},
        EditCase{"turn", [](auto& d, auto& f) { return d.Rotate(f.wall, 30); }},
        EditCase{"resize",
                 [](auto& d, auto& f) {
                   return d.Resize(f.mover, {2.5f, 1});
                 }},
        EditCase{"duplicate", [](auto& d, auto& f) { return !d.Duplicate(f.key).empty(); }},
        EditCase{"delete", [](auto& d, auto& f) { return d.Delete(f.door); }},
        EditCase{"variant", [](auto& d, auto& f) { return d.SetVariant(f.gate, 2); }},
        EditCase{
            "door kind",
            [](auto& d, auto& f) { return d.SetDoorType(f.door, game::DoorType::UP_TO_DOWN); }},
        EditCase{"key link", [](auto& d, auto& f) { return d.ToggleKeyDoor(f.key, f.door); }},
        EditCase{"key closes a door",
                 [](auto& d, auto& f) {
                   // Two changes in one edit must come back with one Undo. The link has to exist
                   // before its goal can be set, and since this door starts shut the new link
                   // opens it, so asking for closing is a real change.
                   return d.ToggleKeyDoor(f.key, f.door) && d.SetKeyClosesDoor(f.key, f.door, true);
                 }},
        EditCase{"door starts folded",
                 [](auto& d, auto& f) { return d.SetDoorStartLength(f.door, 0.05f); }},
        EditCase{"key taken by lines",
                 [](auto& d, auto& f) { return d.SetKeyTakesStrokes(f.key, true); }},
        EditCase{"gate link",
                 [](auto& d, auto& f) {
                   // The second gate is placed inside the edit, so the placement and the new link
                   // form a single step.
                   std::string other = d.Place("gate", {2, 2});
                   return d.LinkGate(f.gate, d.OutGateOf(other));
                 }},
        EditCase{"mover path",
                 [](auto& d, auto& f) { return d.SetPath(f.mover, {-1, 2, 1.5f, 2}); }},
        EditCase{"spin speed", [](auto& d, auto& f) { return d.SetSpinSpeed(f.spinner, -90); }},
        EditCase{"jammed", [](auto& d, auto& f) { return d.SetJammed(f.jammed, false); }},
        EditCase{"countdown", [](auto& d, auto&) { return d.SetCountdownSeconds(20); }},
        EditCase{"stars", [](auto& d, auto&) { return d.SetStarLevels(4, 8); }},
        EditCase{"balls needed", [](auto& d, auto&) { return d.SetBallsNeeded(2); }},
        EditCase{"balls wait", [](auto& d, auto&) { return d.SetHoldUntilFirstStroke(false); }},
        EditCase{"gravity",
                 [](auto& d, auto&) { return d.SetGravity(game::GravityDirection::UP); }}),
    [](const auto& info) {
      // GoogleTest accepts no spaces in a parameter name, so "key closes a door" becomes
      // "key_closes_a_door". The names must also stay unique across the table.
      std::string n = info.param.what;
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(LevelEditorTest, AGestureIsOneStepAndANewEditDropsWhatCouldBeRedone) {
  Fixture f;
  const Json start = f.editor.doc().scene();
  f.editor.BeginGesture();
  // The wall starts at x 0 and visits 0.1, 0.2 and so on up to 1.0, so each of the ten edits is a
  // real change and only the gesture can be what joins them into one step.
  for (int i = 1; i <= 10; ++i)
    f.editor.Edit([&](LevelDocument& d) { return d.Move(f.wall, {0.1f * i, 0}); });
  f.editor.EndGesture();
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.editor.doc().scene(), start);
  EXPECT_FALSE(f.editor.canUndo());

  // The undone gesture could still be redone at this point; turning the wall must throw it away.
  f.editor.Edit([&](LevelDocument& d) { return d.Rotate(f.wall, 45); });
  EXPECT_FALSE(f.editor.canRedo());
  // An edit that changes nothing is no step.
  EXPECT_FALSE(f.editor.Edit([&](LevelDocument& d) { return d.Rotate(f.wall, 45); }));
  // One Undo reaches the start only if the repeated turn was not recorded; otherwise it would stop
  // at the wall already turned by 45.
  ASSERT_TRUE(f.editor.Undo());
  EXPECT_EQ(f.editor.doc().scene(), start);
}

TEST(LevelEditorTest, UndoingAPlacementTakesTheSelectionWithIt) {
  LevelEditor editor;
  std::string placed;
  // The name is stored in a variable outside the lambda because Edit reports only success, and
  // Select needs the name afterwards.
  editor.Edit([&](LevelDocument& d) { return !(placed = d.Place("wall", {0, 0})).empty(); });
  editor.Select(placed);
  ASSERT_EQ(editor.selected(), placed);
  editor.Undo();
  EXPECT_EQ(editor.selected(), "");
  editor.Redo();
  // The wall is back after the redo, yet a name that matches no element must still leave nothing
  // selected.
  editor.Select("no such element");
  EXPECT_EQ(editor.selected(), "");
}

TEST(LevelDocumentTest, DeletingAnElementRemovesTheLinksToIt) {
  Fixture f;
  // A copy of the document: the calls below act on it directly and leave the editor and its
  // history alone.
  LevelDocument doc = f.editor.doc();
  std::string second = doc.Place("door", {2, 0});
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, f.door));
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, second));
  ASSERT_TRUE(doc.Delete(f.door));
  EXPECT_EQ(doc.DoorsOf(f.key), std::vector<std::string>{second});
  const Json& key = *doc.Find(f.key);
  // The goal states run parallel to the key's list of doors. Removing a door must drop the entry
  // at the same index, or the remaining door would take over the deleted one's goal.
  EXPECT_EQ(key["components"][0]["doorGoalStates"].size(), 1u);

  ASSERT_TRUE(doc.Delete(f.out));
  EXPECT_EQ(doc.OutGateOf(f.gate), "");
  // The scene still loads: no link names a missing object.
  EXPECT_EQ(doc.scene().dump().find(f.door), std::string::npos);
}

TEST(LevelDocumentTest, LinksJoinOnlyTheKindsTheyBelongTo) {
  Fixture f;
  LevelDocument doc = f.editor.doc();
  EXPECT_FALSE(doc.ToggleKeyDoor(f.key, f.wall));
  EXPECT_FALSE(doc.ToggleKeyDoor(f.wall, f.door));
  // LinkGate takes the in gate first and the out gate second.
  EXPECT_FALSE(doc.LinkGate(f.out, f.gate));  // the wrong way round
  EXPECT_FALSE(doc.LinkGate(f.gate, f.key));
  // A toggle twice leaves no link.
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, f.door));
  // Removing a link is a change too, so the second toggle also returns true.
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, f.door));
  EXPECT_TRUE(doc.DoorsOf(f.key).empty());
}

TEST(LevelDocumentTest, AFoldedDoorKeepsItsLengthApartAndEachLinkSaysWhatItDoes) {
  Fixture f;
  LevelDocument doc = f.editor.doc();
  ASSERT_TRUE(doc.Resize(f.door, {3, 1}));
  ASSERT_TRUE(doc.SetDoorStartLength(f.door, 0));  // never shorter than a sliver
  EXPECT_FLOAT_EQ(doc.DoorStartLengthOf(f.door), 0.05f);
  EXPECT_FLOAT_EQ(doc.DoorLengthOf(f.door), 3);
  EXPECT_FLOAT_EQ(doc.ShapeOf(f.door).size.x, 3) << "the frame shows the closed length";
  // The door's JSON mentions DoorGuide only while the door starts shorter than its closed length,
  // so this tells whether the folded setup is in place.
  auto guided = [&] { return doc.Find(f.door)->dump().find("DoorGuide") != std::string::npos; };
  EXPECT_TRUE(guided());
  // Only the closed length changes, from 3 to 2; the start length of 0.05 must not be scaled along
  // with it.
  ASSERT_TRUE(doc.Resize(f.door, {2, 1}));  // still folded
  EXPECT_FLOAT_EQ(doc.DoorStartLengthOf(f.door), 0.05f);

  // A folded door's first link closes it; a door that starts shut opens.
  const std::string shut = doc.Place("door", {2, 0});
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, f.door));
  ASSERT_TRUE(doc.ToggleKeyDoor(f.key, shut));
  EXPECT_TRUE(doc.KeyClosesDoor(f.key, f.door));
  EXPECT_FALSE(doc.KeyClosesDoor(f.key, shut));
  ASSERT_TRUE(doc.SetKeyClosesDoor(f.key, shut, true));
  ASSERT_TRUE(doc.SetKeyClosesDoor(f.key, f.door, false));
  const Json& key = *doc.Find(f.key);
  // Entries follow the order in which the doors were linked: the folded door first, now opening,
  // then the shut one, now closing. Both are the reverse of the goals their links began with.
  EXPECT_EQ(key["components"][0]["doorGoalStates"], Json::array({"OPENING", "CLOSING"}));
  EXPECT_FALSE(doc.SetKeyClosesDoor(f.key, f.wall, true));

  // The request of 9 is cut to the closed length of 2. Start and closed length are then equal, so
  // the guide has to go as well.
  ASSERT_TRUE(doc.SetDoorStartLength(f.door, 9));  // up to its length: starts shut again
  EXPECT_FLOAT_EQ(doc.DoorStartLengthOf(f.door), 2);
  EXPECT_FALSE(guided());
}

TEST(LevelDocumentTest, AGateAndItsPartnerKeepOneColour) {
  Fixture f;
  LevelDocument doc = f.editor.doc();
  // The colour can be set from either end of the pair: first through the in gate, then through the
  // out gate. Variant 3 is past the last one and is refused.
  ASSERT_TRUE(doc.SetVariant(f.gate, 1));
  EXPECT_EQ(doc.PrefabOf(f.gate), "InGateCyan");
  EXPECT_EQ(doc.PrefabOf(f.out), "OutGateCyan");
  ASSERT_TRUE(doc.SetVariant(f.out, 2));
  EXPECT_EQ(doc.PrefabOf(f.gate), "InGatePink");
  EXPECT_EQ(doc.PrefabOf(f.out), "OutGatePink");
  EXPECT_FALSE(doc.SetVariant(f.gate, 3));
}

TEST(LevelDocumentTest, SizesReachEveryPartThatCarriesThem) {
  Fixture f;
  LevelDocument doc = f.editor.doc();
  ASSERT_TRUE(doc.Resize(f.mover, {2, 3}));  // a bar keeps its thickness
  EXPECT_EQ(doc.ShapeOf(f.mover).size.x, 2);
  EXPECT_EQ(doc.ShapeOf(f.mover).size.y, 0.25f);
  const Json& mover = *doc.Find(f.mover);
  // The mover's track repeats its size as half extents: a bar of 2 by 0.25 gives 1 and 0.125,
  // written twice. If it kept the old numbers, the track would no longer match the bar.
  bool track = false;
  for (auto& c : mover["components"])
    if (c["type"] == "straightMove") track = c["size"] == Json::array({1, 0.125, 1, 0.125});
  EXPECT_TRUE(track) << mover.dump();
  ASSERT_TRUE(doc.Resize(f.spinner, {1.6f, 1}));
  // The sweep is kept 0.1 larger than the spinner, so a size of 1.6 gives 1.7 both ways.
  EXPECT_EQ((*doc.Find(f.spinner))["overrides"]["Sweep"]["components"][0]["size"],
            Json::array({1.7, 1.7}));
  ASSERT_TRUE(doc.Resize(f.zone, {1.5f, 2.5f}));
  EXPECT_EQ(doc.ShapeOf(f.zone).size.y, 2.5f);
  ASSERT_TRUE(doc.Resize(f.door, {1.4f, 9}));  // a door's length is its closed length
  EXPECT_EQ((*doc.Find(f.door))["transform"]["scale"], Json::array({1.4, 1}));
  // A door's position is at one end, so the middle of its frame lies half its length away: 1.4 / 2
  // = 0.7.
  EXPECT_FLOAT_EQ(doc.ShapeOf(f.door).offset.x, 0.7f);
  EXPECT_FALSE(doc.Resize(f.key, {3, 3}));  // fixed-size kinds keep theirs
  EXPECT_TRUE(doc.Resize(f.wall, {0, 0}));  // bounded, never empty
  EXPECT_GT(doc.ShapeOf(f.wall).size.x, 0);
}

TEST(LevelDocumentTest, TheLevelFieldsStayConsistent) {
  LevelDocument doc = LevelDocument::NewLevel();
  EXPECT_EQ(doc.Elements().size(), 2u);  // one ball, one goal
  ASSERT_TRUE(doc.SetCountdownSeconds(20));
  ASSERT_TRUE(doc.SetStarLevels(15, 40));  // three stars cannot ask for more than there is
  // The list holds the two star threshold, then the three star one. With 20 seconds on the clock,
  // 40 is cut to 19, one below the countdown.
  EXPECT_EQ(doc.starLevels(), (std::vector<int>{15, 19}));
  ASSERT_TRUE(doc.SetStarLevels(12, 5));  // two stars stay below three
  // Here the upper value wins: 12 is lowered to 4, one below 5.
  EXPECT_EQ(doc.starLevels(), (std::vector<int>{4, 5}));
  ASSERT_TRUE(doc.SetCountdownSeconds(5));
  // Shortening the countdown must pull the thresholds down again, as the 5 set above would now
  // equal the whole time.
  EXPECT_LT(doc.starLevels()[1], 5);
  const Json down = doc.scene();
  ASSERT_TRUE(doc.SetGravity(game::GravityDirection::UP));
  EXPECT_EQ(doc.gravity(), game::GravityDirection::UP);
  ASSERT_TRUE(doc.SetGravity(game::GravityDirection::DOWN));
  EXPECT_EQ(doc.scene(), down) << "gravity down leaves no override behind";
}

TEST(LevelDocumentTest, TurnsReadBackAsGivenAndOnlyLevelsOpen) {
  LevelDocument doc = LevelDocument::NewLevel();
  std::string wall = doc.Place("wall", {0, 0});
  // Angles are wrapped into the range above -180 up to and including 180: 190 - 360 = -170, -180
  // becomes 180, and 725 - 720 = 5.
  for (auto [given, read] : {std::pair{190.0f, -170.0f}, {-180.0f, 180.0f}, {725.0f, 5.0f}}) {
    ASSERT_TRUE(doc.Rotate(wall, given));
    EXPECT_FLOAT_EQ(doc.ShapeOf(wall).rotation, read) << given;
  }
  std::string error;
  // An object list without a GameManager is valid JSON but no level, and the error has to name
  // what is lacking. A bare array is refused as well.
  EXPECT_FALSE(LevelDocument::FromScene(Json{{"objects", Json::array()}}, &error));
  EXPECT_NE(error.find("GameManager"), std::string::npos) << error;
  EXPECT_FALSE(LevelDocument::FromScene(Json::array(), &error));
}

}  // namespace
