/*
 * Opens SDL2_mixer on the first call and keeps the outcome in a static, so failures are not
 * retried.
 */
#include "engine/audio/mixer_library.hpp"

namespace engine {

const MixerLibrary* Mixer(std::string& error) {
  static const auto mixer =
      OpenOnDemand<MixerLibrary>("libSDL2_mixer-2.0.so.0", [](MixerLibrary& table) {
        return std::vector<LibrarySymbol>{SCRIBBALL_MIXER_FUNCTIONS(SCRIBBALL_LIBRARY_ENTRY)};
      });
  error = mixer.error;
  return mixer.get();
}

}  // namespace engine
