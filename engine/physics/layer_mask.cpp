/*
 * Turns physics layer names into a bit mask, layer n becoming bit n, for calls from code and for
 * JSON fields. Code gets a mask without the names that do not resolve, while the JSON reader
 * reports such a name with the path of its list element.
 */
#include "engine/physics/layer_mask.hpp"

#include "engine/core/layers.hpp"

namespace engine {

LayerMask LayerMask::GetMask(std::initializer_list<std::string> names) {
  int v = 0;
  for (auto& n : names)
    if (int layer = Layers::NameToLayer(n); layer >= 0) v |= static_cast<int>(1u << layer);
  return v;
}

void FieldTraits<LayerMask>::Read(LayerMask& m, const Json& j, ReadContext& ctx,
                                  const std::string& path) {
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < -2147483648LL || v > 4294967295LL) ctx.Fail(path, "layer mask out of range");
    // Both spellings of a mask are accepted: -1 and 4294967295 each end up with all 32 bits set.
    m.value = static_cast<int>(static_cast<uint32_t>(v));
    return;
  }
  if (!j.is_array())
    ctx.Fail(path,
             "expected a layer mask (a number or a list of layer names), got " + JsonKindName(j));
  // An empty list leaves 0, a mask that contains no layer.
  int v = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& e = j[i];
    std::string at = path + "/" + std::to_string(i);
    if (!e.is_string()) ctx.Fail(at, "expected a layer name, got " + JsonKindName(e));
    int layer = Layers::NameToLayer(e.get<std::string>());
    if (layer < 0) ctx.Fail(at, "no physics layer \"" + e.get<std::string>() + "\"");
    v |= static_cast<int>(1u << layer);
  }
  m.value = v;
}

}  // namespace engine
