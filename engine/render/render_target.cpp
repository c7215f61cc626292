/*
 * Draws the start of a frame through an SDL renderer or the GL device, and keeps a cache of
 * textures for whichever is in use. Between BeginPass and EndPass, Texture stamps each entry asked
 * for with the pass number, and EndPass drops the entries with an older stamp. Clear, Clip and
 * Texture feed the digest through Note before any drawing, so a dry pass takes in its bytes too.
 */
#include "engine/render/render_target.hpp"

#include "engine/render/digest.hpp"
#include "engine/render/gl_device.hpp"

namespace engine {

RenderTarget::RenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {}

RenderTarget::RenderTarget(std::unique_ptr<GlDevice> gl) : gl_(std::move(gl)) {}

RenderTarget::~RenderTarget() {
  Close();
}

void RenderTarget::Drop(TargetTexture& texture) {
  if (texture.sdl) SDL_DestroyTexture(texture.sdl);
  // A GL texture can only be deleted through the device, so Close has to drop the textures before
  // it resets gl_.
  if (texture.gl && gl_) gl_->DeleteTexture(texture);
  texture = {};
}

void RenderTarget::Close() {
  for (auto& [key, e] : textures_) Drop(e.texture);
  textures_.clear();
  renderer_ = nullptr;
  gl_.reset();
}

void RenderTarget::OutputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (gl_) {
    width = gl_->width();
    height = gl_->height();
  }
}

void RenderTarget::Clear(SDL_Color paper, SDL_Color bars, const SDL_Rect& view, int width,
                         int height) {
  const int size[2] = {width, height};
  Note(&paper, sizeof paper);
  Note(&bars, sizeof bars);
  Note(&view, sizeof view);
  Note(size, sizeof size);
  if (dry_) return;
  int right = view.x + view.w, bottom = view.y + view.h;
  // The side bars are only as tall as the view, so the corners are not covered twice. For a
  // 100x200 target and a view of {0, 20, 100, 160}, the top bar is {0, 0, 100, 20}, the bottom one
  // {0, 180, 100, 20}, and both side bars have no width and are skipped below.
  const SDL_Rect outside[4] = {{0, 0, width, view.y},
                               {0, bottom, width, height - bottom},
                               {0, view.y, view.x, view.h},
                               {right, view.y, width - right, view.h}};
  if (gl_) {
    gl_->Clear(paper, bars, outside);
    gl_->Clip(&view);
    return;
  }
  if (!renderer_) return;
  SDL_Renderer* r = renderer_;
  // The paper clears the whole target and the letterbox bars cover what lies outside the
  // view: each pixel is written once (a software rasteriser pays for every full-screen fill).
  SDL_RenderSetClipRect(r, nullptr);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, paper.r, paper.g, paper.b, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawColor(r, bars.r, bars.g, bars.b, 255);
  for (const SDL_Rect& bar : outside)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(r, &bar);
  SDL_RenderSetClipRect(r, &view);
}

void RenderTarget::Clip(const SDL_Rect* rect) {
  // Null has no bytes to digest, so a rectangle of negative size stands for it.
  const SDL_Rect everywhere{-1, -1, -1, -1};
  Note(rect ? rect : &everywhere, sizeof(SDL_Rect));
  if (dry_) return;
  if (gl_) gl_->Clip(rect);
  if (renderer_) SDL_RenderSetClipRect(renderer_, rect);
}

const TargetTexture* RenderTarget::Texture(uint64_t key, uint64_t version,
                                           const std::function<SDL_Surface*()>& make) {
  if (!open()) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.version == version) {
    // A hit may be an entry whose texture could not be made: it returns null without calling make
    // again.
    it->second.lastPass = pass_;
    return it->second.texture.sdl || it->second.texture.gl ? &it->second.texture : nullptr;
  }
  if (it != textures_.end()) {
    Drop(it->second.texture);
    textures_.erase(it);
  }
  ++madeTextures_;
  Note(&madeTextures_, sizeof madeTextures_);
  TargetTexture texture;
  if (SDL_Surface* surface = make()) {
    if (gl_) {
      texture = gl_->CreateTexture(surface);
    } else {
      texture.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
      if (texture.sdl) {
        SDL_SetTextureBlendMode(texture.sdl, SDL_BLENDMODE_BLEND);
        SDL_QueryTexture(texture.sdl, nullptr, nullptr, &texture.width, &texture.height);
      }
    }
    SDL_FreeSurface(surface);
  }
  // Stored even when empty, so a failing make is not repeated for this version while each pass
  // asks for it. The returned pointer survives the adding of other keys, but not a remake or a
  // drop of this one.
  Entry& e = textures_[key] = {texture, version, pass_};
  return e.texture.sdl || e.texture.gl ? &e.texture : nullptr;
}

void RenderTarget::BeginPass() {
  ++pass_;
  digest_ = 0;
  if (gl_ && !dry_) gl_->BeginPass();
}

void RenderTarget::EndPass() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.lastPass == pass_) {
      ++it;
      continue;
    }
    Drop(it->second.texture);
    it = textures_.erase(it);
  }
  if (gl_ && !dry_) gl_->EndPass();  // a kept mesh stays while passes only take digests
}

void RenderTarget::Note(const void* bytes, size_t size) {
  digest_ = Digest(digest_, bytes, size);
}

}  // namespace engine
