#pragma once
// A base for data assets: the asset of class T is loaded on first use from the
// application's resources under the class's simple name (assets/resources/<T>.json).
// A missing asset is not reported: instance() returns null and tries again next time.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/data_asset.hpp"
#include "engine/core/runtime.hpp"
#include "framework/core/class_name.hpp"

namespace framework {

template <class T>
class EditorSingleton : public engine::DataAsset {
 public:
  static std::string resourceName() { return SimpleClassName<T>(); }

  static T* instance() {
    static_assert(std::is_base_of_v<engine::DataAsset, T>, "T is a data asset");
    if (_instance) return _instance.get();
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return nullptr;
    _instance = runtime->resources().Load<T>(resourceName());
    return _instance.get();
  }

  // How the resource cache reads an asset of this class.
  static std::shared_ptr<T> LoadAsset(engine::Resources& resources, const std::string& name) {
    return engine::DataAsset::LoadAsset<T>(resources, name);
  }

  // Test-only: class-wide state otherwise lives for the whole process.
  static void ResetClassStateForTests() { _instance.reset(); }

 protected:
  inline static std::shared_ptr<T> _instance;
};

}  // namespace framework
