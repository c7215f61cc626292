#pragma once
// Resumable-routine extensions.
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace framework {

class ZoCorountine {
 public:
  // Starts the routine under the component, which then advances it frame by frame.
  static void Invoke(engine::Routine routine, engine::Component& component) {
    component.StartRoutine(std::move(routine));
  }
};

}  // namespace framework
