/*
 * Builds a keyboard of UI buttons and edits the text of the bound field as they are pressed.
 * OnEnable builds the keys once, picks the starting case and lifts the window; OnDisable puts the
 * window back. Each button passes its name to Press, which changes the text and the shift state,
 * and ShowCase then redraws the letters to match. The key objects' names tie this together, as
 * ShowCase finds the keys by them.
 */
#include "game/screens/on_screen_keyboard.hpp"

#include <cctype>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/shapes.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/editor/editor_ui.hpp"

namespace game {

namespace ui = editor_ui;

namespace {

// Ten keys take 1056 of the 1080 units that Build centres rows in, leaving 12 at each side.
constexpr float kPitch = 105.6f;  // a key's share of a row: ten keys across the canvas
constexpr float kKeyHeight = 128;
constexpr float kRowPitch = 142;

struct Key {
  std::string name;  // what Press is given
  float width = 1;   // in keys
  engine::Color color = ui::kWhite;
};

std::vector<std::vector<Key>> Rows() {
  auto letters = [](const std::string& row) {
    std::vector<Key> keys;
    for (char c : row) keys.push_back({std::string(1, c)});
    return keys;
  };
  std::vector<std::vector<Key>> rows{letters("1234567890"), letters("qwertyuiop"),
                                     letters("asdfghjkl"), letters("zxcvbnm")};
  // With 1.5 keys at each end, the seven letters make a row of ten, as wide as the digits.
  rows[3].insert(rows[3].begin(), Key{"Shift", 1.5f, ui::kDark});
  rows[3].push_back(Key{"Backspace", 1.5f, ui::kDark});
  rows.push_back({Key{"Space", 7, ui::kWhite}, Key{"Done", 3, ui::kGreen}});
  return rows;
}

}  // namespace

bool OnScreenKeyboard::Wanted() {
  return engine::Input::lastPressWasTouch() || !engine::Input::keyboardSeen();
}

// Pops UTF-8 continuation bytes (10xxxxxx) until the lead byte has gone too: for "é", bytes C3 A9,
// A9 goes first and C3 ends the loop. Empty text is left alone.
void OnScreenKeyboard::EraseLastCharacter(std::string& text) {
  while (!text.empty()) {
    const bool continuation = (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80;
    text.pop_back();
    if (!continuation) break;
  }
}

// Done and Shift come before the field check, so they work with no field bound.
void OnScreenKeyboard::Press(const std::string& key) {
  if (key == "Done") {
    if (onDone) onDone();
    return;
  }
  if (key == "Shift") {
    shift_ = !shift_;
    ShowCase();
    return;
  }
  if (!field.alive()) return;
  std::string& text = field->text;
  if (key == "Backspace") {
    EraseLastCharacter(text);
  } else {
    std::string typed = key == "Space" ? " " : key;
    if (shift_ && typed.size() == 1)
      typed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    // The limit counts bytes, not characters. A key that would pass it is dropped whole and leaves
    // shift as it was.
    if (text.size() + typed.size() > maxBytes) return;
    text += typed;
    shift_ = false;
  }
  // A name starts with a capital, as a phone's keyboard would give it.
  shift_ = shift_ || text.empty();
  ShowCase();
}

// The field should be bound before the keyboard is enabled, since the starting case depends on
// whether its text is empty.
void OnScreenKeyboard::OnEnable() {
  if (!built_) Build();
  shift_ = !field.alive() || field->text.empty();
  ShowCase();
  if (auto* r = window.alive() ? window->GetComponent<engine::RectTransform>() : nullptr;
      r && !lifted_) {
    // The resting height is saved once per lift; lifted_ keeps a second enable from saving the
    // raised height and lifting again.
    windowY_ = r->anchoredPosition.y;
    r->anchoredPosition.y = windowY_ + windowLift;
    lifted_ = true;
  }
}

void OnScreenKeyboard::OnDisable() {
  if (auto* r = window.alive() ? window->GetComponent<engine::RectTransform>() : nullptr;
      r && lifted_)
    r->anchoredPosition.y = windowY_;
  lifted_ = false;
}

void OnScreenKeyboard::Build() {
  built_ = true;
  const auto rows = Rows();
  engine::SceneObject* keys =
      ui::Panel(sceneObject(), "Keys", ui::Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                {0.851f, 0.831f, 0.780f, 1}, 0);  // #D9D4C7, a shade of the paper
  for (size_t r = 0; r < rows.size(); ++r) {
    float width = 0;
    for (const Key& k : rows[r]) width += k.width;
    // Nine letters are 950.4 wide, so that row starts at 64.8.
    float x = (1080 - width * kPitch) / 2;  // each row centred
    const float y = -24 - kRowPitch * (static_cast<float>(r) + 0.5f);
    for (const Key& k : rows[r]) {
      const float w = k.width * kPitch;
      const bool glyph = k.name == "Shift" || k.name == "Backspace";
      const std::string label = glyph ? "" : k.name == "Space" ? "space" : k.name;
      // The name is captured by copy because the rows are local to Build, while the handler is
      // kept for later presses.
      engine::Button* b = ui::Button(
          keys, k.name, ui::At({0, 1}, {x + w / 2, y}, {w - 10, kKeyHeight}), label, k.color,
          [this, name = k.name] { Press(name); }, k.name.size() == 1 ? 56 : 44);
      if (engine::Text* t = ui::LabelOf(b); t && k.color.r == 1) t->color = ui::kInk;
      if (glyph) {
        engine::SceneObject* mark =
            engine::Runtime::Current()->CreateObject("Glyph", b->transform());
        auto* rect = mark->AddComponent<engine::RectTransform>();
        rect->sizeDelta = {64, 64};
        auto* image = mark->AddComponent<engine::Image>();
        image->sprite = engine::Sprite::FromShape(
            k.name == "Shift" ? engine::ShapeKind::ARROW_UP : engine::ShapeKind::ARROW_LEFT);
        // Lets a press on the glyph reach the button beneath it.
        image->raycastTarget = false;
      }
      x += w;
    }
  }
}

// Only the labels change case. Key names stay lower case, and Press applies shift to them itself.
void OnScreenKeyboard::ShowCase() {
  if (!built_) return;
  for (engine::Transform* keys : transform()->children())
    for (engine::Transform* key : keys->children()) {
      const std::string& name = key->sceneObject()->name;
      auto* b = key->sceneObject()->GetComponent<engine::Button>();
      if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])) && b)
        if (engine::Text* t = ui::LabelOf(b))
          t->text = std::string(1, static_cast<char>(shift_ ? std::toupper(name[0]) : name[0]));
      if (name == "Shift")
        if (auto* image = key->sceneObject()->GetComponent<engine::Image>())
          image->color = shift_ ? ui::kBlue : ui::kDark;
    }
}

}  // namespace game
