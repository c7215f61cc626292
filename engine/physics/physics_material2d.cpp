/*
 * Builds a physics material from the JSON file of that name, overwriting the class defaults with
 * the fields given. An unacceptable name or an absent file gives null, while bad content is
 * reported through ctx.Fail.
 */
#include "engine/physics/physics_material2d.hpp"

namespace engine {

std::shared_ptr<PhysicsMaterial2D> PhysicsMaterial2D::LoadAsset(Resources& resources,
                                                                const std::string& name) {
  if (!Resources::IsSafeName(name)) return nullptr;
  auto file = resources.assetsDir() / "resources" / "physics" / (name + ".json");
  std::error_code ec;
  // With an error code passed, exists does not throw on a failed lookup; it returns false, which
  // also gives null.
  if (!std::filesystem::exists(file, ec)) return nullptr;
  FileReadContext ctx(resources, resources.DisplayPath(file), "a physics material");
  Json j = resources.ReadJson(file);
  if (!j.is_object()) ctx.Fail("/", "expected an object, got " + JsonKindName(j));
  auto m = std::make_shared<PhysicsMaterial2D>();
  for (auto& [key, value] : j.items()) {
    if (key == "friction")
      FieldTraits<float>::Read(m->friction, value, ctx, "/friction");
    else if (key == "bounciness")
      FieldTraits<float>::Read(m->bounciness, value, ctx, "/bounciness");
    else
      ctx.Fail("/" + key, "unknown field \"" + key + "\" of PhysicsMaterial2D");
  }
  // The negated comparison also catches NaN, which a plain friction < 0 would let through.
  if (!(m->friction >= 0)) ctx.Fail("/friction", "friction must be 0 or more");
  if (!(m->bounciness >= 0)) ctx.Fail("/bounciness", "bounciness must be 0 or more");
  return m;
}

}  // namespace engine
