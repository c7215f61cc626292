/*
 * The function static opens the library once; later calls repeat the same pointer and error,
 * failure included, without retrying.
 */
#include "engine/render/image_library.hpp"

namespace engine {

const ImageLibrary* Images(std::string& error) {
  static const auto images =
      OpenOnDemand<ImageLibrary>("libSDL2_image-2.0.so.0", [](ImageLibrary& table) {
        return std::vector<LibrarySymbol>{SCRIBBALL_IMAGE_FUNCTIONS(SCRIBBALL_LIBRARY_ENTRY)};
      });
  error = images.error;
  return images.get();
}

}  // namespace engine
