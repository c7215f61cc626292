#pragma once
// The window's icon: the assets' sprite "window_icon" (resources/sprites/window_icon.png),
// shown by the window manager in title bars and task switchers.
#include <SDL.h>

namespace engine {

class Resources;

// Sets the icon of the window and says whether it did; without a readable icon the window
// keeps none (one warning).
bool SetWindowIcon(SDL_Window* window, Resources& resources);

}  // namespace engine
