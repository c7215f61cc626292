#pragma once
// A prefab: a validated description of one object tree in assets/prefabs/<Name>.json,
// built anew by every Instantiate.
#include "engine/core/reflection.hpp"
#include "engine/core/resources.hpp"

namespace engine {

class Prefab : public Asset {
 public:
  static constexpr const char* kAssetKind = "prefab";
  static std::shared_ptr<Prefab> LoadAsset(Resources& resources, const std::string& name);

  Json description;  // the object node
  std::string file;  // for messages
};

}  // namespace engine
