#include "engine/render/material.hpp"

namespace engine {

namespace {
class MaterialReadContext : public ReadContext {
 public:
  MaterialReadContext(Resources& r, std::string file) : resources_(r) { file_ = std::move(file); }
  Resources& resources() override { return resources_; }
  void ResolveObject(const std::string&, const std::string& at,
                     std::function<void(SceneObject*)>) override {
    Fail(at, "a material cannot refer to scene objects");
  }

 private:
  Resources& resources_;
};
}  // namespace

std::shared_ptr<Material> Material::LoadAsset(Resources& resources, const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return nullptr;
  auto file = resources.assetsDir() / "resources" / "materials" / (name + ".json");
  if (!std::filesystem::exists(file)) return nullptr;
  MaterialReadContext ctx(resources, resources.DisplayPath(file));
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
