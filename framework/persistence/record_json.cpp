#include "framework/persistence/record_json.hpp"

#include "engine/core/json_text.hpp"
#include "engine/core/scene_object.hpp"

namespace framework {

namespace {

class RecordWriteContext : public engine::WriteContext {
 public:
  std::string PathOf(const engine::SceneObject* object) override { return object->name; }
};

// Records hold values only: no scene objects, no assets.
class RecordReadContext : public engine::ReadContext {
 public:
  explicit RecordReadContext(std::string file) { file_ = std::move(file); }
  void ResolveObject(const std::string&, const std::string& jsonPath,
                     std::function<void(engine::SceneObject*)>) override {
    Fail(jsonPath, "a record cannot refer to scene objects");
  }
  engine::Resources& resources() override { Fail("", "a record cannot refer to assets"); }
};

}  // namespace

std::string RenderRecord(const engine::Object& record, const engine::TypeInfo& type) {
  RecordWriteContext ctx;
  engine::Json j = engine::Json::object();
  for (const engine::FieldInfo& f : type.fields) j[f.name] = f.write(record, ctx);
  return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void ParseRecord(engine::Object& record, const engine::TypeInfo& type, const std::string& text,
                 const std::string& shown) {
  RecordReadContext ctx(shown);
  engine::Json j;
  try {
    j = engine::ParseJsonText(text);
  } catch (const engine::JsonTextError& e) {
    ctx.Fail(e.path, e.message);
  }
  if (!j.is_object()) ctx.Fail("/", "expected an object, got " + engine::JsonKindName(j));
  for (auto& [key, value] : j.items())
    if (const engine::FieldInfo* f = type.FindField(key))
      f->read(record, value, ctx, "/" + engine::JsonPathStep(key));
}

}  // namespace framework
