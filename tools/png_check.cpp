// Checks that a PNG is a real picture: it loads, and it is not one flat colour.
// Exit 0 when it is, 1 with a reason when not.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <set>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: png_check FILE.png\n");
    return 2;
  }
  SDL_Surface* loaded = IMG_Load(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "png_check: %s: %s\n", argv[1], IMG_GetError());
    return 1;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::set<Uint32> colours;
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; y += 4)
    for (int x = 0; x < s->w; x += 4)
      colours.insert(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
  SDL_UnlockSurface(s);
  std::printf("png_check: %s: %dx%d, %zu colours\n", argv[1], s->w, s->h, colours.size());
  SDL_FreeSurface(s);
  if (colours.size() < 8) {
    std::fprintf(stderr, "png_check: %s looks blank\n", argv[1]);
    return 1;
  }
  return 0;
}
