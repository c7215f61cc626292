#pragma once
// The advert kinds game code asks the monetization facade for.
#include <cstdint>

#include "engine/core/reflection.hpp"

namespace framework {

enum class AdType : int32_t { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2 };

}  // namespace framework

SCRIBBALL_ENUM_NAMES(framework::AdType, {"BANNER_TOP", 0}, {"BANNER_BOTTOM", 1},
                     {"INTERSTITIAL", 2})
