/*
 * Names the image's fields for the reflection description; the UI system does the drawing.
 */
#include "engine/ui/image.hpp"

namespace engine {

void Image::Describe(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("raycastTarget", &Image::raycastTarget)
      .Field("cornerRadius", &Image::cornerRadius);
}

}  // namespace engine
