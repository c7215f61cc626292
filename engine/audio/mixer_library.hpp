#pragma once
// SDL2_mixer, opened when the window's first sound plays (a muted or headless run never
// loads it, nor the decoders and sound servers it brings).
#include <SDL_mixer.h>

#include <string>

#include "engine/platform/on_demand_library.hpp"

// One function a line: the formatter lays a long macro list out differently on each run.
// clang-format off
#define SCRIBBALL_MIXER_FUNCTIONS(F) \
  F(Mix_Init)              \
  F(Mix_Quit)              \
  F(Mix_OpenAudio)         \
  F(Mix_CloseAudio)        \
  F(Mix_AllocateChannels)  \
  F(Mix_LoadWAV_RW)        \
  F(Mix_FreeChunk)         \
  F(Mix_PlayChannelTimed)  \
  F(Mix_HaltChannel)       \
  F(Mix_Volume)            \
  F(Mix_Playing)
// clang-format on

namespace engine {

struct MixerLibrary {
  SCRIBBALL_MIXER_FUNCTIONS(SCRIBBALL_LIBRARY_SLOT)
};

// Null, with the reason in `error`, where the library cannot be opened.
const MixerLibrary* Mixer(std::string& error);

}  // namespace engine
