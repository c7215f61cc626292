#pragma once
// A UI text label, drawn with the DejaVu fonts (regular or bold) at a size in canvas
// units, aligned inside its element's rectangle; lines wider than the rectangle wrap.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

enum class TextAnchor {
  UPPER_LEFT,
  UPPER_CENTER,
  UPPER_RIGHT,
  MIDDLE_LEFT,
  MIDDLE_CENTER,
  MIDDLE_RIGHT,
  LOWER_LEFT,
  LOWER_CENTER,
  LOWER_RIGHT
};

}  // namespace engine

SCRIBBALL_ENUM_NAMES(engine::TextAnchor, {"UPPER_LEFT", 0}, {"UPPER_CENTER", 1}, {"UPPER_RIGHT", 2},
                     {"MIDDLE_LEFT", 3}, {"MIDDLE_CENTER", 4}, {"MIDDLE_RIGHT", 5},
                     {"LOWER_LEFT", 6}, {"LOWER_CENTER", 7}, {"LOWER_RIGHT", 8})

namespace engine {

class Text : public Component {
 public:
  SCRIBBALL_TYPE(Text)
  static void Describe(TypeBuilder<Text>& t);

  std::string text;
  int fontSize = 56;
  Color color{0.133f, 0.145f, 0.169f, 1};  // text on paper
  TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
  bool bold = false;
  bool raycastTarget = false;
  // Colour tags in the text ("<color=#RRGGBB>...</color>") colour their runs instead of
  // showing as text.
  bool richText = false;
};

}  // namespace engine
