#pragma once
// Where a frame is drawn: an SDL renderer (a window's or a software renderer on an
// image), or our own GL drawing path on a GL context, and the textures made for it.
// Owned jointly by the backend that made it and by the drawing system; the backend closes
// it before the renderer or the context goes.
//
// Engine-internal: it speaks SDL types, so only engine sources include it.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {

class GlDevice;

// A texture made for a render target, with its size in pixels.
struct TargetTexture {
  SDL_Texture* sdl = nullptr;  // SDL's renderer
  unsigned gl = 0;             // the GL path
  int width = 0, height = 0;
};

class RenderTarget {
 public:
  explicit RenderTarget(SDL_Renderer* renderer);
  // Draws with the GL path; the context it was made in must be current while this lives.
  explicit RenderTarget(std::unique_ptr<GlDevice> gl);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Null once closed, and null on the GL path.
  SDL_Renderer* renderer() const { return renderer_; }
  // The GL path; null on SDL's renderer and once closed.
  GlDevice* gl() const { return gl_.get(); }
  bool open() const { return renderer_ || gl_; }
  // Drops every texture (and the GL path); nothing is drawn afterwards.
  void Close();
  // Drops every texture and draws with another renderer from now on.
  void Reset(SDL_Renderer* renderer) {
    Close();
    renderer_ = renderer;
  }
  // The output size in pixels.
  void OutputSize(int& width, int& height) const;

  // The start of a frame's drawing: the whole target (width x height drawing pixels) in
  // the paper colour, what lies outside the view in the bars' colour; drawing is clipped
  // to the view afterwards.
  void Clear(SDL_Color paper, SDL_Color bars, const SDL_Rect& view, int width, int height);
  // Drawing only inside the rectangle (top-left origin) from now on; null: everywhere.
  void Clip(const SDL_Rect* rect);

  // Called around every drawing of a frame (a software window draws into a larger
  // texture and scales it down afterwards, for smoother edges).
  std::function<void()> beforeDraw, afterDraw;

  // A texture cached under key; made again by make (which returns a surface, freed here)
  // when the version changed. Textures not asked for during a whole pass are dropped.
  // Null when none could be made.
  const TargetTexture* Texture(uint64_t key, uint64_t version,
                               const std::function<SDL_Surface*()>& make);
  void BeginPass();
  void EndPass();

  // A digest of everything a pass draws (started again by BeginPass), so that a window can
  // tell a frame that looks like the one it shows. While dry, a pass only takes the digest
  // and draws nothing.
  void SetDry(bool dry) { dry_ = dry; }
  bool dry() const { return dry_; }
  uint64_t digest() const { return digest_; }
  void Note(const void* bytes, size_t size);

 private:
  struct Entry {
    TargetTexture texture;
    uint64_t version;
    uint64_t lastPass;
  };
  void Drop(TargetTexture& texture);

  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<GlDevice> gl_;
  std::unordered_map<uint64_t, Entry> textures_;
  uint64_t pass_ = 0;
  uint64_t digest_ = 0;
  uint64_t madeTextures_ = 0;  // a texture made again changes the frame's digest
  bool dry_ = false;
};

}  // namespace engine
