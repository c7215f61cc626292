#pragma once
// Where a frame is drawn: an SDL renderer (a window's or a software renderer on an
// image) and the textures made for it. Owned jointly by the backend that made the
// renderer and by the drawing system; the backend closes it before the renderer goes.
//
// Engine-internal: it speaks SDL types, so only engine sources include it.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>

namespace engine {

class RenderTarget {
 public:
  explicit RenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~RenderTarget() { Close(); }
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Null once closed.
  SDL_Renderer* renderer() const { return renderer_; }
  // Drops every texture; the renderer is not used afterwards.
  void Close();
  // Drops every texture and draws with another renderer from now on.
  void Reset(SDL_Renderer* renderer) {
    Close();
    renderer_ = renderer;
  }
  // The output size in pixels.
  void OutputSize(int& width, int& height) const;

  // Called around every drawing of a frame (a software window draws into a larger
  // texture and scales it down afterwards, for smoother edges).
  std::function<void()> beforeDraw, afterDraw;

  // A texture cached under key; made again by make (which returns a surface, freed here)
  // when the version changed. Textures not asked for during a whole pass are dropped.
  SDL_Texture* Texture(uint64_t key, uint64_t version, const std::function<SDL_Surface*()>& make);
  void BeginPass() { ++pass_; }
  void EndPass();

 private:
  struct Entry {
    SDL_Texture* texture;
    uint64_t version;
    uint64_t lastPass;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> textures_;
  uint64_t pass_ = 0;
};

}  // namespace engine
