/*
 * Builds a material from its JSON file, giving null for an unsafe name or an absent file and
 * reporting malformed content through the read context.
 */
#include "engine/render/material.hpp"

namespace engine {

std::shared_ptr<Material> Material::LoadAsset(Resources& resources, const std::string& name) {
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "resources" / "materials" / (name + ".json");
  // With an error code, exists returns false on a filesystem error instead of throwing, so that
  // case gives null too.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  FileReadContext ctx(resources, resources.DisplayPath(file), "a material");
  Json j = resources.ReadJson(file);
  if (!j.is_object()) ctx.Fail("/", "expected an object, got " + JsonKindName(j));
  auto m = std::make_shared<Material>();
  for (auto& [key, value] : j.items()) {
    if (key == "color")
      FieldTraits<Color>::Read(m->color, value, ctx, "/color");
    else
      ctx.Fail("/" + key, "unknown field \"" + key + "\" of Material");
  }
  return m;
}

}  // namespace engine
