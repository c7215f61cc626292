/*
 * Runs the level editor's screen: the top bar, the bottom panel, pointer gestures on the field and
 * keyboard shortcuts. Apart from undo and redo, changes to the level go through the session's
 * Edit, with a function that alters the document and reports whether it did; the view is then
 * synced from the document. armed_, linking_, gesture_ and levelPanel_ decide what a press means
 * and what the bottom panel shows. Code that changes the panel's content sets dirtyBottom_, and
 * Update rebuilds the panel at its end. All of this needs an open session, which Awake provides
 * and Leave closes.
 */
#include "game/editor/editor_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/editor/editor_ui.hpp"
#include "game/editor/test_play.hpp"
#include "game/state/game_manager.hpp"

namespace game {

using engine::Vector2;
namespace ui = editor_ui;

// Replaceable, and may be empty: Leave then closes the session without loading a scene.
std::function<void()> EditorPanel::leave = [] { engine::Scenes::LoadScene("MenuScene"); };

// A row of the panel: a stepper (step is -1 or +1), or a button that runs step(+1).
struct EditorPanel::Field {
  std::string id;
  std::string title;
  // Read once, when the row is built. A new value shows only after the bottom panel is rebuilt.
  std::function<std::string()> value;
  std::function<void(int)> step;
  bool button = false;
};

namespace {

constexpr float kRow = 156;         // canvas units per panel row
constexpr float kTopBar = 176;      // the top bar's height
constexpr float kPaletteRow = 236;  // a palette button: the element's picture, its name under it
constexpr int kPalettePerPage = 5;

// An element of the kind as the editor places it, alone in a scene: what its palette
// button shows.
engine::Json ElementPicture(const PaletteKind& kind) {
  // A throwaway document, so the picture goes through the same Place call as a real placement
  // while the session's level stays untouched.
  LevelDocument doc = LevelDocument::NewLevel();
  const std::string name = doc.Place(kind.id, {0, 0});
  return engine::Json{{"objects", engine::Json::array({LevelView::Unlinked(*doc.Find(name))})}};
}

std::string Fixed(float v, int decimals = 2) {
  char text[32];
  // Fixed(0.25f) gives "0.25" and Fixed(90, 0) gives "90". A text too long for the buffer is cut
  // off, not written past its end.
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(v));
  return text;
}

const char* DoorTypeLabel(DoorType t) {
  switch (t) {
    case DoorType::LET_TO_RIGHT:
      return "Right";
    case DoorType::RIGHT_TO_LEFT:
      return "Left";
    case DoorType::UP_TO_DOWN:
      return "Down";
    case DoorType::DOWN_TO_UP:
      return "Up";
  }
  // Reached only for a value outside the four cases, which a cast from an integer can produce.
  return "Right";
}

}  // namespace

// ---- opening ------------------------------------------------------------------------

bool EditorPanel::OpenSession(const std::string& name, std::string* error) {
  std::optional<LevelDocument> doc;
  // Only a stored level that fails to load is an error, and then no session is opened. An empty
  // name or one not stored yet leads to a new level, which still gets the name passed in.
  if (!name.empty() && TestPlay::Stored(name)) {
    std::string why;
    doc = TestPlay::LoadStored(name, &why);
    if (!doc) {
      if (error) *error = why;
      return false;
    }
  }
  LevelEditor::Open(doc ? *doc : LevelDocument::NewLevel(), name);
  return true;
}

void EditorPanel::OpenLevel(const std::string& name) {
  std::string error;
  if (!OpenSession(name, &error)) {
    engine::Log::Warning("the level \"" + name + "\" cannot be opened: " + error);
    // The replacement gets an empty name, so the new level does not carry the name of the one that
    // could not be opened.
    LevelEditor::Open(LevelDocument::NewLevel(), "");
  }
  // The session has to be open before the scene loads, because the panel's Awake opens an empty
  // level when it finds none.
  engine::Scenes::LoadScene(kSceneName);
}

void EditorPanel::Awake() {
  // A scene opened directly has no session yet: a new level.
  if (!LevelEditor::Current()) LevelEditor::Open(LevelDocument::NewLevel(), "");
  GameManager::EnsureInstance();
  BuildUi();
  view_.Sync(editor().doc());
  view_.ShowSelection(editor().doc(), editor().selected());
  shownSelection_ = editor().selected();
  // Has to follow BuildUi, which creates the status line that Say writes to.
  if (!TestPlay::lastResult().empty()) Say(TestPlay::lastResult());
}

void EditorPanel::OnDestroy() {
  // After Leave the session is already closed and editor() must not be used. When the scene goes
  // away with the session still open, a gesture in progress is ended here.
  if (LevelEditor::Current()) editor().EndGesture();
}

// ---- the UI -------------------------------------------------------------------------

void EditorPanel::BuildUi() {
  engine::SceneObject* canvas = ui::Canvas("Editor Canvas", 10);
  canvas_ = engine::Ref<engine::SceneObject>(canvas);
  engine::SceneObject* top =
      ui::Panel(canvas, "TopBar", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kTopBar}},
                {1, 1, 1, 0.92f}, 0);
  struct Item {
    const char* name;
    const char* label;
    engine::Color color;
    std::function<void()> click;
  };
  const std::vector<Item> items{
      {"Back", "Back", ui::kDark, [this] { Back(); }},
      {"Undo", "Undo", ui::kDark, [this] { Undo(); }},
      {"Redo", "Redo", ui::kDark, [this] { Redo(); }},
      {"Save", "Save", ui::kDark, [this] { Save(); }},
      {"Level", "Level", ui::kDark, [this] { ShowLevelPanel(); }},
      {"Play", "Play", ui::kGreen, [this] { Play(PlayMode::CLASSIC); }},
      {"PlayCountdown", "Timed", ui::kGreen, [this] { Play(PlayMode::COUNTDOWN); }},
  };
  // Seven buttons share 1080 units, about 154 each, with the first centred at about 77. Adding an
  // item narrows all of them.
  const float width = 1080.0f / static_cast<float>(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    auto* b = ui::Button(
        top, items[i].name,
        ui::At({0, 0.5f}, {width * (static_cast<float>(i) + 0.5f), 4}, {width - 12, 144}),
        items[i].label, items[i].color, items[i].click, 32);
    // These two are kept because RefreshBottom switches them on and off with the undo and redo
    // state.
    if (std::string(items[i].name) == "Undo") undoButton_ = engine::Ref<engine::Button>(b);
    if (std::string(items[i].name) == "Redo") redoButton_ = engine::Ref<engine::Button>(b);
  }
  statusText_ = engine::Ref<engine::Text>(
      ui::Label(canvas, "Status",
                ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -kTopBar - 8}, {-60, 64}}, "", 38));
  BuildQuestion(canvas);
}

void EditorPanel::BuildQuestion(engine::SceneObject* canvas) {
  // A window over a dark veil that takes every press under it, as the game's windows do.
  engine::SceneObject* veil =
      ui::Panel(canvas, "Unsaved", ui::Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                {0, 0, 0, 0.45f}, 0);
  veil->GetComponent<engine::Image>()->sprite = nullptr;  // square to the screen's edges
  question_ = engine::Ref<engine::SceneObject>(veil);
  engine::SceneObject* panel =
      ui::Panel(veil, "Panel", ui::At({0.5f, 0.5f}, {0, 0}, {900, 640}), ui::kWhite, 48);
  ui::Label(panel, "Title", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -60}, {-80, 110}},
            "Save your changes?", 64, true);
  ui::Label(panel, "Body", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -180}, {-100, 120}},
            "This level has changes not saved yet.", 44);
  ui::Button(
      panel, "Save", ui::At({0.5f, 0}, {0, 260}, {780, 144}), "Save", ui::kGreen,
      [this] {
        question_->SetActive(false);
        // Leaves only when the save worked. Otherwise the editor stays open with the reason in the
        // status line.
        if (Save()) Leave();
      },
      56);
  ui::Button(
      panel, "Discard", ui::At({0.5f, 0}, {-200, 100}, {380, 144}), "Discard", ui::kCoral,
      [this] {
        question_->SetActive(false);
        Leave();
      },
      48);
  ui::Button(
      panel, "Cancel", ui::At({0.5f, 0}, {200, 100}, {380, 144}), "Cancel", ui::kDark,
      [this] { question_->SetActive(false); }, 48);
  veil->SetActive(false);
}

// Throws the whole bottom panel away and builds the one that fits the current state: level fields,
// selection or palette. Since the panel's own buttons are destroyed with it, their callbacks only
// set dirtyBottom_ and let Update call this.
void EditorPanel::RefreshBottom() {
  dirtyBottom_ = false;
  if (bottom_.alive()) engine::Destroy(bottom_.get());
  const std::string& selected = editor().selected();
  float height = kPaletteRow;
  // One row for the heading and three for the six level fields, two to a row. A seventh field
  // would need another row here.
  if (levelPanel_) height = 4 * kRow;
  // Rows are rounded up: five fields take (5 + 1) / 2 = 3 rows, plus one for the heading.
  // Selection and level panel normally exclude each other, as ShowLevelPanel clears the selection
  // and a press that selects clears levelPanel_.
  if (!selected.empty())
    height = kRow * static_cast<float>(1 + (FieldsOf(selected).size() + 1) / 2);
  engine::SceneObject* bottom = ui::Panel(
      canvas_.get(), "Bottom", ui::Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height + 24}},
      {1, 1, 1, 0.92f}, 0);
  bottom_ = engine::Ref<engine::SceneObject>(bottom);
  if (levelPanel_)
    BuildLevelFields(bottom);
  else if (!selected.empty())
    BuildSelection(bottom);
  else
    BuildPalette(bottom);
  if (undoButton_.alive()) undoButton_->interactable = editor().canUndo();
  if (redoButton_.alive()) redoButton_->interactable = editor().canRedo();
}

void EditorPanel::BuildPalette(engine::SceneObject* bottom) {
  engine::SceneObject* row =
      ui::Panel(bottom, "Palette", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {0, kPaletteRow}},
                {0, 0, 0, 0});
  const auto& kinds = Palette();
  // Rounds up: 14 kinds at five to a page give 18 / 5 = 3 pages.
  const int pages = static_cast<int>((kinds.size() + kPalettePerPage - 1) / kPalettePerPage);
  palettePage_ = std::clamp(palettePage_, 0, pages - 1);
  const float arrow = 104;
  // The two arrows take 208 of the 1080 units, which leaves 174.4 for each of the five cells.
  const float cell = (1080.0f - 2 * arrow) / kPalettePerPage;
  ui::Button(
      row, "Prev", ui::At({0, 0.5f}, {arrow * 0.5f + 4, 0}, {arrow - 8, kPaletteRow - 16}), "<",
      ui::kDark,
      [this, pages] {
        // Adding pages first keeps the value from going negative: from page 0 of 3 this gives (0 +
        // 3 - 1) % 3 = 2, the last page.
        palettePage_ = (palettePage_ + pages - 1) % pages;
        dirtyBottom_ = true;
      },
      56);
  ui::Button(
      row, "Next", ui::At({1, 0.5f}, {-arrow * 0.5f - 4, 0}, {arrow - 8, kPaletteRow - 16}), ">",
      ui::kDark,
      [this, pages] {
        palettePage_ = (palettePage_ + 1) % pages;
        dirtyBottom_ = true;
      },
      56);
  for (int i = 0; i < kPalettePerPage; ++i) {
    const size_t k = static_cast<size_t>(palettePage_ * kPalettePerPage + i);
    // The last page may be partly filled: with 14 kinds it shows entries 10 to 13 and stops.
    if (k >= kinds.size()) break;
    const PaletteKind& kind = kinds[k];
    // Tapping the kind that is already armed disarms it. The callback holds its own copy of the
    // id.
    ui::IconButton(row, kind.id,
                   ui::At({0, 0.5f}, {arrow + cell * (static_cast<float>(i) + 0.5f), 0},
                          {cell - 10, kPaletteRow - 16}),
                   kind.label, ElementPicture(kind), armed_ == kind.id,
                   [this, id = kind.id] { ArmPlacing(armed_ == id ? "" : id); });
  }
}

void EditorPanel::BuildSelection(engine::SceneObject* bottom) {
  const std::string& name = editor().selected();
  engine::SceneObject* head = ui::Panel(
      bottom, "Selection", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {0, kRow}}, {0, 0, 0, 0});
  ui::Label(head, "Name", ui::Place{{0, 0}, {0.4f, 1}, {0, 0.5f}, {30, 0}, {-30, 0}}, name, 40,
            true);
  ui::Button(head, "Duplicate", ui::At({0.4f, 0.5f}, {105, 0}, {200, 144}), "Copy", ui::kDark,
             [this] { DuplicateSelection(); });
  ui::Button(head, "Delete", ui::At({0.4f, 0.5f}, {320, 0}, {200, 144}), "Delete", ui::kCoral,
             [this] { DeleteSelection(); });
  ui::Button(head, "Done", ui::At({1, 0.5f}, {-115, 0}, {200, 144}), "Done", ui::kGreen,
             [this] { Deselect(); });
  BuildFields(bottom, FieldsOf(name), -12 - kRow);
}

void EditorPanel::BuildFields(engine::SceneObject* bottom, const std::vector<Field>& fields,
                              float top) {
  engine::SceneObject* area = ui::Panel(
      bottom, "Fields", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, top}, {0, 0}}, {0, 0, 0, 0});
  for (size_t i = 0; i < fields.size(); ++i) {
    const Field& f = fields[i];
    // Even indexes go in the left column and odd ones in the right, so field 2 starts the second
    // row, centred at y = -156 - 78 = -234.
    const float x = i % 2 == 0 ? 30 : 555;
    const float y = -static_cast<float>(i / 2) * kRow - kRow * 0.5f;
    ui::Place at{{0, 1}, {0, 1}, {0, 0.5f}, {x, y}, {495, kRow - 12}};
    if (f.button) {
      // Copied into the callback, because the list of fields is gone by the time the button is
      // pressed.
      auto step = f.step;
      ui::Button(
          area, f.id, at, f.title + ": " + f.value(), ui::kDark, [step] { step(1); }, 36);
    } else {
      engine::Text* value = ui::Stepper(area, f.id, at, f.title, f.step);
      value->text = f.value();
    }
  }
}

void EditorPanel::BuildLevelFields(engine::SceneObject* bottom) {
  engine::SceneObject* head = ui::Panel(
      bottom, "Selection", ui::Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, -12}, {0, kRow}}, {0, 0, 0, 0});
  ui::Label(head, "Name", ui::Place{{0, 0}, {0.6f, 1}, {0, 0.5f}, {30, 0}, {-30, 0}}, "The level",
            40, true);
  ui::Button(head, "Done", ui::At({1, 0.5f}, {-115, 0}, {200, 144}), "Done", ui::kGreen, [this] {
    levelPanel_ = false;
    dirtyBottom_ = true;
  });
  // Refreshes the view and panel only when the document reports a change. The callbacks below
  // compute the wanted value and leave it to the document's setters to accept it.
  auto edit = [this](auto change) {
    if (editor().Edit(change)) Changed();
  };
  std::vector<Field> fields{
      {"Countdown", "Time",
       [this] { return std::to_string(editor().doc().countdownSeconds()) + " s"; },
       [this, edit](int d) {
         // Read from the document at each press, not when the row is built, so repeated presses
         // count on from the newest value.
         int s = editor().doc().countdownSeconds() + d;
         edit([s](LevelDocument& doc) { return doc.SetCountdownSeconds(s); });
       }},
      {"TwoStars", "2 stars",
       [this] { return std::to_string(editor().doc().starLevels()[0]) + " s"; },
       [this, edit](int d) {
         auto s = editor().doc().starLevels();
         edit([s, d](LevelDocument& doc) { return doc.SetStarLevels(s[0] + d, s[1]); });
       }},
      {"ThreeStars", "3 stars",
       [this] { return std::to_string(editor().doc().starLevels()[1]) + " s"; },
       [this, edit](int d) {
         auto s = editor().doc().starLevels();
         edit([s, d](LevelDocument& doc) { return doc.SetStarLevels(s[0], s[1] + d); });
       }},
      {"Balls", "Balls", [this] { return std::to_string(editor().doc().ballsNeeded()); },
       [this, edit](int d) {
         int b = editor().doc().ballsNeeded() + d;
         edit([b](LevelDocument& doc) { return doc.SetBallsNeeded(b); });
       }},
      {"Gravity", "Gravity",
       [this] { return editor().doc().gravity() == GravityDirection::UP ? "Up" : "Down"; },
       [this, edit](int) {
         auto g = editor().doc().gravity() == GravityDirection::UP ? GravityDirection::DOWN
                                                                   : GravityDirection::UP;
         edit([g](LevelDocument& doc) { return doc.SetGravity(g); });
       },
       true},
      {"Hold", "Balls wait",
       [this] { return editor().doc().holdUntilFirstStroke() ? "Yes" : "No"; },
       [this, edit](int) {
         bool h = !editor().doc().holdUntilFirstStroke();
         edit([h](LevelDocument& doc) { return doc.SetHoldUntilFirstStroke(h); });
       },
       true},
  };
  BuildFields(bottom, fields, -12 - kRow);
}

// Builds the rows that fit the element's kind, in display order, and ends with the turn row that
// every kind gets. The callbacks outlive this call, so they hold the name by value and ask the
// document again when they run. A name without a known kind gives no rows.
std::vector<EditorPanel::Field> EditorPanel::FieldsOf(const std::string& name) {
  std::vector<Field> fields;
  int variant = 0;
  bool paired = false;
  const PaletteKind* kind = editor().doc().KindOf(name, &variant, &paired);
  if (!kind) return fields;
  auto edit = [this](auto change) {
    if (editor().Edit(change)) Changed();
  };
  if (kind->prefabs.size() > 1) {
    const std::string title = kind->id == "gate" ? "Colour" : "Kind";
    fields.push_back(
        {"Variant", title, [kind, variant] { return kind->variantNames[variant]; },
         [this, edit, name, kind, variant](int) {
           // Steps through the variants and wraps round: with three gate colours, index 2 goes
           // back to 0.
           int next = (variant + 1) % static_cast<int>(kind->prefabs.size());
           edit([name, next](LevelDocument& doc) { return doc.SetVariant(name, next); });
         },
         true});
  }
  const std::string id = kind->id;
  if (id == "door") {
    fields.push_back({"DoorType", "Opens",
                      [this, name] { return DoorTypeLabel(editor().doc().DoorTypeOf(name)); },
                      [this, edit, name](int) {
                        // Steps through the door types and wraps after the fourth, which relies on
                        // their values running from 0 to 3.
                        auto t = static_cast<DoorType>(
                            (static_cast<int>(editor().doc().DoorTypeOf(name)) + 1) % 4);
                        edit([name, t](LevelDocument& doc) { return doc.SetDoorType(name, t); });
                      },
                      true});
    // Shorter than its length: folded at the start, grown by a key that closes it.
    fields.push_back(
        {"DoorStart", "Start",
         [this, name] {
           const LevelDocument& doc = editor().doc();
           // A start length equal to the full length is shown as "Shut"; anything shorter is shown
           // as a number.
           const float start = doc.DoorStartLengthOf(name);
           return start < doc.DoorLengthOf(name) ? Fixed(start) : std::string("Shut");
         },
         [this, edit, name](int d) {
           const float start = editor().doc().DoorStartLengthOf(name) + 0.25f * d;
           edit([name, start](LevelDocument& doc) { return doc.SetDoorStartLength(name, start); });
         }});
  }
  if (id == "key" || id == "solidkey") {
    // The row shows how many doors are linked, and a press only starts linking. The link itself is
    // made by the next press on the field, through PointerDown and Link.
    fields.push_back({"Link", "Doors",
                      [this, name] { return std::to_string(editor().doc().DoorsOf(name).size()); },
                      [this](int) { StartLink(); }, true});
    fields.push_back(
        {"TakenBy", "Taken by",
         [this, name] { return editor().doc().KeyTakesStrokes(name) ? "Lines" : "Ball"; },
         [this, edit, name](int) {
           bool s = !editor().doc().KeyTakesStrokes(name);
           edit([name, s](LevelDocument& doc) { return doc.SetKeyTakesStrokes(name, s); });
         },
         true});
    // Each linked door: whether taking the key opens or closes it.
    for (const std::string& door : editor().doc().DoorsOf(name))
      fields.push_back({"Goal " + door, door,
                        [this, name, door] {
                          return editor().doc().KeyClosesDoor(name, door) ? "Closes" : "Opens";
                        },
                        [this, edit, name, door](int) {
                          bool c = !editor().doc().KeyClosesDoor(name, door);
                          edit([name, door, c](LevelDocument& doc) {
                            return doc.SetKeyClosesDoor(name, door, c);
                          });
                        },
                        true});
  }
  // A trigger shows or hides every trigger wall of the level, so there is no link to make:
  // each side says how many of the other it works with, and why when tapped.
  if (id == "trigger" || id == "shyWall") {
    const std::string other = id == "trigger" ? "shyWall" : "trigger";
    fields.push_back({"Works", id == "trigger" ? "Walls" : "Triggers",
                      [this, other] {
                        int n = 0;
                        for (const std::string& e : editor().doc().Elements()) {
                          const PaletteKind* k = editor().doc().KindOf(e);
                          if (k && k->id == other) ++n;
                        }
                        return std::to_string(n);
                      },
                      [this](int) { Say("Every trigger shows or hides every trigger wall."); },
                      true});
  }
  // Only an in-gate gets this row. Its out-gate belongs to the same kind but is the target of the
  // link.
  if (id == "gate" && !paired) {
    fields.push_back({"Link", "Out",
                      [this, name] {
                        std::string out = editor().doc().OutGateOf(name);
                        return out.empty() ? std::string("none") : out;
                      },
                      [this](int) { StartLink(); }, true});
  }
  if (id == "mover") {
    auto path = [this, name] { return editor().doc().PathOf(name); };
    auto setPath = [edit, name](MoverPath p) {
      edit([name, p](LevelDocument& doc) { return doc.SetPath(name, p); });
    };
    fields.push_back({"From", "From", [path] { return Fixed(path().minAmplitude); },
                      [path, setPath](int d) {
                        MoverPath p = path();
                        // From stops at To: with From at 0.9 and To at 1.0, one step up gives 1.0
                        // and not 1.15. The To row below keeps the same order from its side.
                        p.minAmplitude = std::min(p.minAmplitude + 0.25f * d, p.maxAmplitude);
                        setPath(p);
                      }});
    fields.push_back({"To", "To", [path] { return Fixed(path().maxAmplitude); },
                      [path, setPath](int d) {
                        MoverPath p = path();
                        p.maxAmplitude = std::max(p.maxAmplitude + 0.25f * d, p.minAmplitude);
                        setPath(p);
                      }});
    fields.push_back({"Speed", "Speed", [path] { return Fixed(path().speed); },
                      [path, setPath](int d) {
                        MoverPath p = path();
                        // Speed, like the delay below, stops at 0 when stepped down.
                        p.speed = std::max(0.0f, p.speed + 0.25f * d);
                        setPath(p);
                      }});
    fields.push_back({"Delay", "Delay", [path] { return Fixed(path().delay, 1) + " s"; },
                      [path, setPath](int d) {
                        MoverPath p = path();
                        p.delay = std::max(0.0f, p.delay + 0.5f * d);
                        setPath(p);
                      }});
  }
  if (id == "spinner" || id == "jammed") {
    if (id == "jammed")
      fields.push_back({"Jammed", "Jammed",
                        [this, name] { return editor().doc().JammedOf(name) ? "Yes" : "No"; },
                        [this, edit, name](int) {
                          bool j = !editor().doc().JammedOf(name);
                          edit([name, j](LevelDocument& doc) { return doc.SetJammed(name, j); });
                        },
                        true});
    fields.push_back({"SpinSpeed", "Spin",
                      [this, name] { return Fixed(editor().doc().SpinSpeedOf(name), 0); },
                      [this, edit, name](int d) {
                        float s = editor().doc().SpinSpeedOf(name) + 15.0f * d;
                        edit([name, s](LevelDocument& doc) { return doc.SetSpinSpeed(name, s); });
                      }});
  }
  fields.push_back(
      {"Turn", "Turn",
       [this, name] { return Fixed(editor().doc().ShapeOf(name).rotation, 0) + "\u00b0"; },
       [this, edit, name](int d) {
         float r = editor().doc().ShapeOf(name).rotation + 15.0f * d;
         edit([name, r](LevelDocument& doc) { return doc.Rotate(name, r); });
       }});
  return fields;
}

// ---- actions ------------------------------------------------------------------------

void EditorPanel::Changed() {
  // The view follows at once, but the bottom panel is only marked, because this often runs inside
  // a click on one of that panel's own buttons.
  view_.Sync(editor().doc());
  dirtyBottom_ = true;
}

void EditorPanel::Say(const std::string& text) {
  status_ = text;
  if (statusText_.alive()) statusText_->text = text;
}

void EditorPanel::ArmPlacing(const std::string& kindId) {
  // An empty or unknown id disarms, so armed_ is either empty or an id FindKind knows, and the
  // look-up for the message cannot return null.
  armed_ = FindKind(kindId) ? kindId : "";
  // Linking has to end here, since PointerDown checks it before armed_ and would take the next
  // press as a link.
  linking_ = false;
  Say(armed_.empty() ? "" : "Tap the field to place: " + FindKind(armed_)->label);
  dirtyBottom_ = true;
}

void EditorPanel::Undo() {
  if (editor().Undo()) Say("Undone");
  Changed();
}

void EditorPanel::Redo() {
  if (editor().Redo()) Say("Redone");
  Changed();
}

void EditorPanel::DuplicateSelection() {
  std::string copy;
  const std::string name = editor().selected();
  // An empty name from Duplicate means no copy was made. Edit is then told that nothing changed,
  // and the selection stays on the original.
  editor().Edit([&](LevelDocument& doc) { return !(copy = doc.Duplicate(name)).empty(); });
  if (!copy.empty()) editor().Select(copy);
  Changed();
}

void EditorPanel::DeleteSelection() {
  // Copied first, because the message needs the name after the element has been deleted.
  const std::string name = editor().selected();
  if (editor().Edit([&](LevelDocument& doc) { return doc.Delete(name); })) Say("Deleted " + name);
  Changed();
}

void EditorPanel::Deselect() {
  editor().Select("");
  linking_ = false;
  dirtyBottom_ = true;
}

// Begins a link from the selected element. The next press on the field completes it on another
// element, or cancels it on empty space or on the element itself.
void EditorPanel::StartLink() {
  const PaletteKind* kind = editor().doc().KindOf(editor().selected());
  if (!kind) return;
  linking_ = true;
  Say(kind->id == "gate" ? "Tap the out-gate to lead to" : "Tap a door for this key");
}

void EditorPanel::ShowLevelPanel() {
  // The selection goes so that the level fields have the panel to themselves. A second press on
  // the button hides them again.
  editor().Select("");
  armed_.clear();
  levelPanel_ = !levelPanel_;
  dirtyBottom_ = true;
}

bool EditorPanel::Save() {
  std::string error;
  if (!TestPlay::Save(editor(), error)) {
    Say("Not saved: " + error);
    return false;
  }
  Say("Saved \"" + editor().name() + "\"");
  return true;
}

void EditorPanel::Play(PlayMode mode) {
  // The test play is given only the level's name, not the document, so the level is stored first.
  // When that fails, nothing starts and the reason stays on the status line.
  if (!Save()) return;
  TestPlay::Begin(editor().name(), mode);
}

void EditorPanel::Back() {
  if (editor().modified() && question_.alive()) {
    // Over the panels, which are made again as the selection changes.
    question_->transform()->SetAsLastSibling();
    question_->SetActive(true);
    return;
  }
  Leave();
}

// Once the session is closed, editor() has nothing behind it. That is why Update returns straight
// after calling Back.
void EditorPanel::Leave() {
  LevelEditor::Close();
  TestPlay::Clear();
  if (leave) leave();
}

void EditorPanel::Link(const std::string& other) {
  // Linking ends with this attempt whether or not the document accepts the pair, so another try
  // starts from the Link row again.
  linking_ = false;
  const std::string name = editor().selected();
  const PaletteKind* kind = editor().doc().KindOf(name);
  bool done = false;
  // Only in-gates and keys offer the Link row, so an element that is not a gate is handled as a
  // key. For a key the call is a toggle: choosing a door that is already linked takes the link
  // away.
  if (kind && kind->id == "gate")
    done = editor().Edit([&](LevelDocument& doc) { return doc.LinkGate(name, other); });
  else if (kind)
    done = editor().Edit([&](LevelDocument& doc) { return doc.ToggleKeyDoor(name, other); });
  Say(done ? "Linked " + name + " and " + other : "No link made");
  Changed();
}

// ---- the pointer --------------------------------------------------------------------

Vector2 EditorPanel::Snap(Vector2 p, bool free) const {
  // The field limits hold in free mode too, which only skips the grid: a free drag to x = 3.4 ends
  // at 2.8.
  p = {std::clamp(p.x, -2.8f, 2.8f), std::clamp(p.y, -5.0f, 5.0f)};
  if (free) return p;
  return {std::round(p.x / kGrid) * kGrid, std::round(p.y / kGrid) * kGrid};
}

// Decides what a press means, and the first match wins: finish a link, place the armed kind, grab
// a handle of the selection, grab an element, or clear the selection. Only the handle and element
// cases start a gesture, so a drag after the others changes nothing.
void EditorPanel::PointerDown(Vector2 world, bool free) {
  lastPointer_ = world;
  const LevelDocument& doc = editor().doc();
  if (linking_) {
    std::string other = doc.ElementAt(world, 0.1f);
    if (other.empty() || other == editor().selected()) {
      linking_ = false;
      Say("");
      return;
    }
    Link(other);
    return;
  }
  if (!armed_.empty()) {
    std::string placed;
    const std::string kind = armed_;
    const Vector2 at = Snap(world, free);
    editor().Edit([&](LevelDocument& d) { return !(placed = d.Place(kind, at)).empty(); });
    // Arming lasts for one placement. The kind was copied above because Edit's function needs it
    // and armed_ is emptied here.
    armed_.clear();
    levelPanel_ = false;
    editor().Select(placed);
    Say("Placed " + placed);
    Changed();
    return;
  }
  const std::string& selected = editor().selected();
  if (!selected.empty()) {
    ElementShape shape = doc.ShapeOf(selected);
    const PaletteKind* kind = doc.KindOf(selected);
    const float reach = LevelView::kHandleRadius;
    // Handles are tested before elements, so one that lies over another element can still be
    // grabbed. Where both handles are in reach, turning wins.
    if ((world - LevelView::RotateHandle(shape)).Magnitude() <= reach) {
      gesture_ = Gesture::TURN;
      editor().BeginGesture();
      return;
    }
    // A kind of fixed size has no resizing, so a press at that spot goes on to the element test.
    if (kind && kind->sizing != ElementSizing::FIXED &&
        (world - LevelView::ResizeHandle(shape, kind->sizing)).Magnitude() <= reach) {
      gesture_ = Gesture::RESIZE;
      editor().BeginGesture();
      return;
    }
  }
  std::string hit = doc.ElementAt(world, 0.05f);
  // A new selection leaves the last message ("Placed Wall 1") behind: it spoke of
  // another element.
  if (hit.empty()) {
    if (!selected.empty() || levelPanel_) {
      editor().Select("");
      levelPanel_ = false;
      dirtyBottom_ = true;
      Say("");
    }
    return;
  }
  if (hit != selected) {
    editor().Select(hit);
    levelPanel_ = false;
    dirtyBottom_ = true;
    Say("");
  }
  gesture_ = Gesture::MOVE;
  // Keeps the distance from the element's position to the finger, so it does not jump to the
  // finger. Pressed at (1.1, 2.0) with the element at (1.0, 1.8), a drag to (1.5, 2.0) aims for
  // (1.4, 1.8) before snapping.
  grab_ = world - doc.ShapeOf(hit).position;
  editor().BeginGesture();
}

void EditorPanel::PointerDrag(Vector2 world, bool free) {
  lastPointer_ = world;
  const std::string name = editor().selected();
  if (gesture_ == Gesture::NONE || name.empty()) return;
  const ElementShape shape = editor().doc().ShapeOf(name);
  bool changed = false;
  if (gesture_ == Gesture::MOVE) {
    const Vector2 at = Snap(world - grab_, free);
    changed = editor().Edit([&](LevelDocument& doc) { return doc.Move(name, at); });
  } else if (gesture_ == Gesture::TURN) {
    Vector2 d = world - shape.position;
    // This close to the centre the direction to the finger is unsteady, and the element would spin
    // with tiny movements.
    if (d.Magnitude() < 0.05f) return;
    // Rotation 0 points the handle straight up, where atan2 gives 90 degrees, hence the
    // subtraction. A finger straight to the left gives 180 - 90 = 90.
    float degrees = std::atan2(d.y, d.x) / engine::kDeg2Rad - 90.0f;
    if (!free) degrees = std::round(degrees / 5.0f) * 5.0f;
    changed = editor().Edit([&](LevelDocument& doc) { return doc.Rotate(name, degrees); });
  } else if (gesture_ == Gesture::RESIZE) {
    const PaletteKind* kind = editor().doc().KindOf(name);
    // Turns the finger's offset back into the element's own axes, so x runs along its length
    // whatever its rotation.
    Vector2 local = engine::Rotate(world - shape.position, -shape.rotation);
    Vector2 size = shape.size;
    // A door's length runs from its position to one side, while the other kinds grow equally on
    // both sides of the centre. With no offset and the finger at local x = 1.2, a door becomes 1.0
    // long and a bar 2 * 1.0 = 2.0.
    if (kind->sizing == ElementSizing::DOOR)
      size.x = local.x - 0.2f;
    else
      size.x = 2 * (local.x - shape.offset.x - 0.2f);
    if (kind->sizing == ElementSizing::AREA) size.y = 2 * std::abs(local.y - shape.offset.y);
    if (!free) size = {std::round(size.x / kGrid) * kGrid, std::round(size.y / kGrid) * kGrid};
    changed = editor().Edit([&](LevelDocument& doc) { return doc.Resize(name, size); });
  }
  // Only the view is updated during a drag. The bottom panel, with its numbers, is rebuilt after
  // PointerUp marks it.
  if (changed) view_.Sync(editor().doc());
}

void EditorPanel::PointerUp() {
  if (gesture_ == Gesture::NONE) return;
  gesture_ = Gesture::NONE;
  editor().EndGesture();
  dirtyBottom_ = true;
}

void EditorPanel::Wheel(float notches, bool resize) {
  const std::string name = editor().selected();
  if (name.empty() || notches == 0) return;
  const ElementShape shape = editor().doc().ShapeOf(name);
  if (resize) {
    // Steps multiply, so they undo each other: two notches up give a factor of 1.21, and two down
    // give 1 / 1.21.
    const float k = std::pow(1.1f, notches);
    editor().Edit([&](LevelDocument& doc) { return doc.Resize(name, shape.size * k); });
  } else {
    editor().Edit(
        [&](LevelDocument& doc) { return doc.Rotate(name, shape.rotation + 5.0f * notches); });
  }
  Changed();
}

void EditorPanel::PinchAndTwist(float scale, float degrees) {
  const std::string name = editor().selected();
  if (name.empty()) return;
  const ElementShape shape = editor().doc().ShapeOf(name);
  // Called at each step of a pinch, while ReadPointer calls EndGesture once, when the second
  // finger lifts or the press ends.
  editor().BeginGesture();
  editor().Edit([&](LevelDocument& doc) {
    // Both results are stored before they are joined. Written as one expression with ||, a
    // successful turn would skip the resize.
    bool a = doc.Rotate(name, shape.rotation + degrees);
    bool b = scale != 1 && doc.Resize(name, shape.size * scale);
    return a || b;
  });
  view_.Sync(editor().doc());
}

void EditorPanel::ReadPointer() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Vector3 w = camera->ScreenToWorldPoint(engine::Input::mousePosition());
  const Vector2 world{w.x, w.y};
  // With two fingers down, snapping is off just as with shift held.
  const bool free =
      engine::Input::GetKey(engine::KeyCode::SHIFT) || engine::Input::touchCount() > 1;
  if (engine::Input::GetMouseButtonDown(0)) PointerDown(world, free);
  // PointerDown stores the pressed position in lastPointer_, so a press without movement does not
  // become a drag and leaves the element where it is.
  if (engine::Input::GetMouseButton(0) && (world.x != lastPointer_.x || world.y != lastPointer_.y))
    PointerDrag(world, free);
  if (engine::Input::GetMouseButtonUp(0)) PointerUp();
  // Two fingers: their distance scales the selection, their turn turns it.
  Vector2 second;
  if (engine::Input::GetMouseButton(0) && engine::Input::secondTouch(second)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    const Vector2 span = second - Vector2{m.x, m.y};
    // Compares this frame's finger distance with the last one, so the first frame of a pinch only
    // records it. Spans of one pixel or less are skipped, as they make the ratio and the angle
    // meaningless.
    if (pinching_ && span.Magnitude() > 1 && pinchSpan_.Magnitude() > 1) {
      const float turn =
          (std::atan2(span.y, span.x) - std::atan2(pinchSpan_.y, pinchSpan_.x)) / engine::kDeg2Rad;
      // Going from 200 to 220 pixels scales by 1.1. The remainder takes the short way round: from
      // 179 to -179 degrees the difference is -358, which becomes a turn of 2.
      PinchAndTwist(span.Magnitude() / pinchSpan_.Magnitude(), std::remainder(turn, 360.0f));
    }
    pinching_ = true;
    pinchSpan_ = span;
  } else if (pinching_) {
    pinching_ = false;
    editor().EndGesture();
  }
  if (float wheel = engine::Input::wheel(); wheel != 0)
    Wheel(wheel, engine::Input::GetKey(engine::KeyCode::SHIFT));
}

void EditorPanel::Update() {
  if (!LevelEditor::Current()) return;
  using engine::Input;
  using engine::KeyCode;
  if (askingToSave()) {
    // Only the question's buttons answer; back is Cancel.
    if (Input::GetKeyDown(KeyCode::ESCAPE)) question_->SetActive(false);
    return;
  }
  ReadPointer();
  // Shortcuts wait until the gesture is over, so an undo or delete cannot change the element while
  // it is being dragged.
  if (gesture_ == Gesture::NONE) {
    if (Input::GetKeyDown(KeyCode::Z)) Undo();
    if (Input::GetKeyDown(KeyCode::Y)) Redo();
    if (Input::GetKeyDown(KeyCode::D) && !editor().selected().empty()) DuplicateSelection();
    if (Input::GetKeyDown(KeyCode::BACKSPACE) && !editor().selected().empty()) DeleteSelection();
    if (Input::GetKeyDown(KeyCode::ESCAPE)) {
      // Escape first clears whatever is selected, armed or open, and only leaves the editor when
      // there is nothing left to clear.
      if (!editor().selected().empty() || !armed_.empty() || levelPanel_) {
        armed_.clear();
        levelPanel_ = false;
        Deselect();
      } else {
        Back();
        return;
      }
    }
  }
  if (!LevelEditor::Current()) return;
  // Catches selection changes that did not mark the panel themselves.
  if (shownSelection_ != editor().selected()) {
    shownSelection_ = editor().selected();
    dirtyBottom_ = true;
  }
  view_.ShowSelection(editor().doc(), editor().selected());
  // However often the panel was marked before this point, it is rebuilt once, after input has been
  // handled.
  if (dirtyBottom_) RefreshBottom();
}

}  // namespace game
