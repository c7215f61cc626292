#pragma once
// A UI image: a sprite (built-in shape or PNG) stretched over its element's rectangle,
// tinted by a colour. A raycast target takes pointer presses on it for the UI.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

class Image : public Component {
 public:
  SCRIBBALL_TYPE(Image)
  static void Describe(TypeBuilder<Image>& t);

  std::shared_ptr<Sprite> sprite;  // null: a plain box
  Color color = Color::White();
  bool raycastTarget = true;
  // Rounded and dashed boxes: the corner radius in canvas units (0: the shape's own).
  float cornerRadius = 0;
};

}  // namespace engine
