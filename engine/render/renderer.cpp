#include "engine/render/renderer.hpp"

#include <algorithm>

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
  // Never destroyed: a runtime torn down at program exit may still take components out.
  static auto* renderers = new std::vector<Renderer*>();
  return *renderers;
}
uint64_t nextSerial = 1;
}  // namespace

const std::vector<Renderer*>& Renderer::Enabled() {
  return Registry();
}

void Renderer::OnEnable() {
  auto& all = Registry();
  if (std::find(all.begin(), all.end(), this) != all.end()) return;
  enableSerial_ = nextSerial++;
  all.push_back(this);
}

void Renderer::OnDisable() {
  std::erase(Registry(), this);
}

}  // namespace engine
