/*
 * Fills the object pools and converts their configuration entries from and to JSON. Init turns the
 * entries into arrays of inactive clones and records where each key's array lies; GetPool later
 * follows that position and searches the array for an inactive clone.
 */
#include "framework/utilities/zo_pool.hpp"

#include "engine/core/runtime.hpp"

namespace framework {

void ZoPool::Init() {
  engine::Runtime* runtime = engine::Runtime::Current();
  for (size_t i = 0; i < initData.size(); ++i) {
    const PoolData& data = initData[i];
    // The stored position matches poolList only because that list starts empty and gains one array
    // per entry, in the same order.
    if (!poolHolder.emplace(data.key, static_cast<int>(i)).second)
      throw DuplicatePoolKey("pool key \"" + data.key + "\" is given twice");
    // A negative amount counts as 0 here; cast unchecked, it would become a huge size.
    auto& pool = poolList.emplace_back(static_cast<size_t>(std::max(data.poolAmount, 0)));
    for (auto& slot : pool) {
      engine::SceneObject* clone = data.source ? runtime->Instantiate(*data.source) : nullptr;
      // The slot stays empty and GetPool passes over it, so such a pool offers fewer clones than
      // poolAmount.
      if (!clone) continue;
      inst = engine::Ref<engine::SceneObject>(clone);
      // GetPool takes an inactive clone as free, so a clone left active would never be handed out.
      clone->SetActive(false);
      slot = engine::Ref<engine::SceneObject>(clone);
    }
  }
}

}  // namespace framework

namespace engine {

void FieldTraits<framework::PoolData>::Read(framework::PoolData& m, const Json& j, ReadContext& ctx,
                                            const std::string& path) {
  if (!j.is_object())
    ctx.Fail(path,
             "expected a pool entry {\"key\", \"poolAmount\", \"source\"}, got " + JsonKindName(j));
  // A field absent from the object leaves the member as it was.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string at = path + "/" + JsonPathStep(it.key());
    if (it.key() == "key")
      FieldTraits<std::string>::Read(m.key, *it, ctx, at);
    else if (it.key() == "poolAmount")
      FieldTraits<int>::Read(m.poolAmount, *it, ctx, at);
    else if (it.key() == "source")
      FieldTraits<std::shared_ptr<Prefab>>::Read(m.source, *it, ctx, at);
    else
      ctx.Fail(at, "unknown field " + Quoted(it.key()) + " of a pool entry");
  }
  if (m.poolAmount < 0) ctx.Fail(path + "/poolAmount", "a pool holds 0 or more clones");
}

Json FieldTraits<framework::PoolData>::Write(const framework::PoolData& m, WriteContext& ctx) {
  return Json{{"key", m.key},
              {"poolAmount", m.poolAmount},
              {"source", FieldTraits<std::shared_ptr<Prefab>>::Write(m.source, ctx)}};
}

}  // namespace engine
