#include "framework/persistence/record_json.hpp"

#include <cmath>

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

// The first number in the value that JSON cannot hold (NaN or infinite), if any.
const engine::Json* NonFinite(const engine::Json& j) {
  if (j.is_number_float() && !std::isfinite(j.get<double>())) return &j;
  if (j.is_structured())
    for (const engine::Json& item : j)
      if (const engine::Json* bad = NonFinite(item)) return bad;
  return nullptr;
}

}  // namespace

RecordFieldError::RecordFieldError(const std::string& field, const std::string& why)
    : std::runtime_error("the field \"" + field + "\" cannot be stored: " + why), field(field) {}

std::string RenderRecord(const engine::Object& record, const engine::TypeInfo& type) {
  RecordWriteContext ctx;
  RecordReadContext check("");
  std::shared_ptr<engine::Object> readBack = type.create ? type.create() : nullptr;
  engine::Json j = engine::Json::object();
  for (const engine::FieldInfo& f : type.fields) {
    engine::Json value = f.write(record, ctx);
    // JSON has no form for these: they would be written as null, which no number takes.
    if (const engine::Json* bad = NonFinite(value))
      throw RecordFieldError(f.name, "it holds " + std::to_string(bad->get<double>()) +
                                         ", which is not a finite number");
    // Whatever else the reader would turn away (a reference to a scene object or an
    // asset) is refused now, not found at the next open, which would lose every field.
    if (readBack) {
      try {
        f.read(*readBack, value, check, "/" + f.name);
      } catch (const engine::LoadError& e) {
        throw RecordFieldError(f.name, e.message);
      }
    }
    j[f.name] = std::move(value);
  }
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
