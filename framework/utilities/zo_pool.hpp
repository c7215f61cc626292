#pragma once
// An object pool, configured as a data asset (assets/resources/ZoPool.json): for each
// entry of `initData`, Init() makes `poolAmount` inactive clones of its template object in
// advance; GetPool<T>(key) hands out the first clone whose own active flag is off,
// switching it to `actived`. A clone goes back by being switched off by whoever uses it;
// the pool never grows. The clones belong to the scene that is active when Init runs.
//
//   {"type": "ZoPool", "initData": [{"key": "Ball", "poolAmount": 5, "source": "PoolBall"}]}
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/prefab.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "framework/core/editor_singleton.hpp"

namespace framework {

struct PoolData {
  std::string key;                         // unique within the asset
  int poolAmount = 0;                      // clones made in advance
  std::shared_ptr<engine::Prefab> source;  // the template object that is cloned
};

// Asked for a pool key that Init did not register.
class PoolKeyNotFound : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};
// Init met a key a second time.
class DuplicatePoolKey : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class ZoPool : public EditorSingleton<ZoPool> {
  SCRIBBALL_TYPE(ZoPool)

 public:
  static void Describe(engine::TypeBuilder<ZoPool>& t) { t.Field("initData", &ZoPool::initData); }

  std::vector<PoolData> initData;
  std::unordered_map<std::string, int> poolHolder;  // key to position in poolList
  std::vector<std::vector<engine::Ref<engine::SceneObject>>> poolList;  // clones per pool
  inline static engine::Ref<engine::SceneObject> inst;  // the latest clone Init made

  // Makes every clone; call once, before any request. Throws DuplicatePoolKey at a key
  // met before (the pools before it are complete).
  void Init();

  // The T of the first free clone of the pool, after switching the clone to `actived`;
  // null when every clone is taken (or the clone has no T). Throws PoolKeyNotFound.
  template <class T>
  T* GetPool(const std::string& key, bool actived = true) {
    auto found = poolHolder.find(key);
    if (found == poolHolder.end()) throw PoolKeyNotFound("no pool \"" + key + "\"");
    for (const auto& slot : poolList[static_cast<size_t>(found->second)]) {
      engine::SceneObject* clone = slot.get();  // a clone whose scene went is passed over
      if (!clone || clone->activeSelf()) continue;
      clone->SetActive(actived);
      return clone->GetComponent<T>();
    }
    return nullptr;
  }
};

}  // namespace framework

namespace engine {
// A pool entry in a data asset: {"key": "Ball", "poolAmount": 5, "source": "PoolBall"}.
template <>
struct FieldTraits<framework::PoolData> {
  static constexpr FieldKind kind = FieldKind::ARRAY;
  static void Read(framework::PoolData& m, const Json& j, ReadContext& ctx,
                   const std::string& path);
  static Json Write(const framework::PoolData& m, WriteContext& ctx);
  static void Copy(const framework::PoolData& src, framework::PoolData& dst, CloneContext&) {
    dst = src;
  }
};
}  // namespace engine
