/*
 * Registers a label's fields by name with the reflection builder; it does no layout or drawing of
 * its own.
 */
#include "engine/ui/text.hpp"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("richText", &Text::richText);
}

}  // namespace engine
