#pragma once
// A shared physics material: loaded once by name from
// assets/resources/physics/<Name>.json ({"friction": 0.4, "bounciness": 0}).
#include <memory>
#include <string>

#include "engine/core/resources.hpp"

namespace engine {

class PhysicsMaterial2D : public Asset {
 public:
  static constexpr const char* kAssetKind = "physics material";
  static std::shared_ptr<PhysicsMaterial2D> LoadAsset(Resources& resources,
                                                      const std::string& name);

  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
