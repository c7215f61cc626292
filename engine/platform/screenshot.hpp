#pragma once
// Reading frames back and writing them as PNG (both backends). Engine-internal.
#include <SDL.h>

#include <filesystem>
#include <string>

#include "engine/platform/platform_events.hpp"
#include "engine/render/picture.hpp"

namespace engine {

// How many pixels a side the software renderer draws per picture pixel: its triangles
// snap to whole pixels, so edges are drawn finer and averaged down.
constexpr int kSupersample = 2;

// A copy of the surface in RGB, each factor x factor block averaged into one pixel.
SDL_Surface* Downsample(SDL_Surface* surface, int factor);
Picture ReadSurface(SDL_Surface* surface);
bool SavePng(SDL_Surface* surface, const std::filesystem::path& file, std::string& error);
bool SavePng(const Picture& picture, const std::filesystem::path& file, std::string& error);
// Platform events to the UI's raw pointer of the current runtime (until someone else
// takes the pointer over).
PlatformEventSink DefaultEventSink();

}  // namespace engine
