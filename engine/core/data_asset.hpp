#pragma once
// Data assets: described classes whose field values live in assets/resources/<Name>.json
// as {"type": "<Class>", "<field>": value, ...}.
#include "engine/core/reflection.hpp"
#include "engine/core/resources.hpp"

namespace engine {

class DataAsset : public Asset {
 public:
  static constexpr const char* kAssetKind = "data asset";

  template <class T>
  static std::shared_ptr<T> LoadAsset(Resources& resources, const std::string& name) {
    auto asset = LoadDescribed(resources, name, &T::StaticType());
    return std::dynamic_pointer_cast<T>(asset);
  }

  // Reads one data asset file of any described class (expected may be null: any class).
  static std::shared_ptr<DataAsset> LoadDescribed(Resources& resources, const std::string& name,
                                                  const TypeInfo* expected);
};

}  // namespace engine
