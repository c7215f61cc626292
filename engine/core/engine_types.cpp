#include "engine/core/engine_types.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"

namespace engine {

void RegisterEngineTypes() {
  RegisterType<Transform>();
  RegisterType<Camera>();
  RegisterType<LineRenderer>();
  RegisterType<AudioSource>();
}

}  // namespace engine
