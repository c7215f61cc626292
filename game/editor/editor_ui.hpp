#pragma once
// The editor's UI pieces, made in code on a canvas of the reference size: panels,
// buttons with a text label (found by their object name), text lines and steppers
// ("Speed  [-] 1.5 [+]"). Colours and sizes follow the game's look: rounded boxes, touch
// targets at least 144 high.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"

namespace game::editor_ui {

inline constexpr engine::Color kDark{0.2f, 0.212f, 0.247f, 1};     // #33363F
inline constexpr engine::Color kGreen{0.153f, 0.702f, 0.416f, 1};  // #27B36A
inline constexpr engine::Color kBlue{0.239f, 0.545f, 0.992f, 1};   // #3D8BFD
inline constexpr engine::Color kCoral{0.949f, 0.329f, 0.357f, 1};  // #F2545B
inline constexpr engine::Color kInk{0.133f, 0.145f, 0.169f, 1};    // #22252B
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kPaper{0.961f, 0.945f, 0.910f, 1};  // #F5F1E8
inline constexpr engine::Color kPaleBlue{0.82f, 0.89f, 1.0f, 1};

// A rectangle in its parent: anchors, pivot, position and size, as RectTransform has.
struct Place {
  engine::Vector2 anchorMin{0.5f, 0.5f};
  engine::Vector2 anchorMax{0.5f, 0.5f};
  engine::Vector2 pivot{0.5f, 0.5f};
  engine::Vector2 position;
  engine::Vector2 size{100, 100};
};
// At a point of the parent, by the element's own centre.
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

engine::SceneObject* Canvas(const std::string& name, int sortingOrder);
engine::SceneObject* Panel(engine::SceneObject* parent, const std::string& name, const Place& at,
                           engine::Color color, float cornerRadius = 48);
engine::Text* Label(engine::SceneObject* parent, const std::string& name, const Place& at,
                    const std::string& text, int fontSize, bool bold = false,
                    engine::Color color = kInk);
engine::Button* Button(engine::SceneObject* parent, const std::string& name, const Place& at,
                       const std::string& label, engine::Color color, std::function<void()> click,
                       int fontSize = 40);
// A tile of paper showing a picture (the sprites of a scene, as large as fit) over a
// small name; blue while `on`.
engine::Button* IconButton(engine::SceneObject* parent, const std::string& name, const Place& at,
                           const std::string& label, const engine::Json& picture, bool on,
                           std::function<void()> click);
// The label shown on a button.
engine::Text* LabelOf(engine::Button* button);
// "Title  [-] value [+]": the buttons are `name`/Less and `name`/More; returns the value's text.
engine::Text* Stepper(engine::SceneObject* parent, const std::string& name, const Place& at,
                      const std::string& title, std::function<void(int)> step);

}  // namespace game::editor_ui
