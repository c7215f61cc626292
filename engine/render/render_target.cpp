/*
 * Keeps SDL textures by key and makes one again through the caller's function when its version
 * differs. Texture stamps an entry with the current pass number on use, and EndPass destroys those
 * with another stamp. Close may run twice, since it leaves an empty map and a null renderer.
 */
#include "engine/render/render_target.hpp"

namespace engine {

void RenderTarget::Close() {
  for (auto& [key, e] : textures_)
    if (e.texture) SDL_DestroyTexture(e.texture);
  textures_.clear();
  renderer_ = nullptr;
}

void RenderTarget::OutputSize(int& width, int& height) const {
  width = height = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
}

SDL_Texture* RenderTarget::Texture(uint64_t key, uint64_t version,
                                   const std::function<SDL_Surface*()>& make) {
  if (!renderer_) return nullptr;
  auto it = textures_.find(key);
  if (it != textures_.end() && it->second.version == version) {
    it->second.lastPass = pass_;
    return it->second.texture;
  }
  if (it != textures_.end()) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
  }
  SDL_Texture* texture = nullptr;
  if (SDL_Surface* surface = make()) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // A failed make is stored as a null texture, so the same version is not tried again while it is
  // asked for in every pass.
  textures_[key] = {texture, version, pass_};
  return texture;
}

void RenderTarget::EndPass() {
  std::erase_if(textures_, [&](auto& kv) {
    if (kv.second.lastPass == pass_) return false;
    if (kv.second.texture) SDL_DestroyTexture(kv.second.texture);
    return true;
  });
}

}  // namespace engine
