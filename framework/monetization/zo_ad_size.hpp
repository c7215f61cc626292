#pragma once
// The banner sizes the display-ad driver can ask for.
#include <cstdint>

#include "engine/core/reflection.hpp"

namespace framework {

enum class ZoAdSize : int32_t {
  BANNER = 0,
  SMART_BANNER = 1,
  IAB_BANNER = 2,
  LEADERBOARD = 3,
  MEDIUM_RECTANGLE = 4
};

}  // namespace framework

SCRIBBALL_ENUM_NAMES(framework::ZoAdSize, {"BANNER", 0}, {"SMART_BANNER", 1}, {"IAB_BANNER", 2},
                     {"LEADERBOARD", 3}, {"MEDIUM_RECTANGLE", 4})
