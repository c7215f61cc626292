#include "engine/core/engine_types.hpp"

#include "engine/core/transform.hpp"

namespace engine {

void RegisterEngineTypes() {
  RegisterType<Transform>();
}

}  // namespace engine
