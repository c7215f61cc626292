#pragma once
// Reflection: each component and data-asset class describes itself once (its type name,
// its fields and the methods a button may bind to). Scene and prefab loading, cloning,
// data-asset loading and JSON dumps all work from that one description.
//
//   class Door : public Component {
//     SCRIBBALL_TYPE(Door)
//     static void Describe(TypeBuilder<Door>& t) {
//       t.Field("speed", &Door::speed).Method("Open", &Door::Open);
//     }
//   };
//
// Field kinds come from FieldTraits<M>, which other headers specialise for their types.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

using Json = nlohmann::ordered_json;

class SceneObject;
class Component;
class Resources;

enum class FieldKind {
  BOOL,
  INT,
  FLOAT,
  TEXT,
  ENUM,
  VEC2,
  VEC3,
  VEC4,
  COLOR,
  ARRAY,
  OBJECT_REF,
  COMPONENT_REF,
  ASSET_REF,
  PREFAB_REF
};

// A failed read of a file: formatted as "file: /json/path: message".
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string path, std::string message);
  std::string file, path, message;
};

// What a field reader may ask of the loader.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // Calls set with the object at the given path once every object of the file exists;
  // a path that names nothing fails the load at jsonPath.
  virtual void ResolveObject(const std::string& objectPath, const std::string& jsonPath,
                             std::function<void(SceneObject*)> set) = 0;
  virtual Resources& resources() = 0;
  const std::string& file() const { return file_; }
  [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;

 protected:
  std::string file_;
};

// What a field writer may ask: the path by which an object is named in the output.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual std::string PathOf(const SceneObject* object) = 0;
};

// Cloning: references into the cloned tree are mapped to the clones.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  virtual SceneObject* Map(SceneObject* original) = 0;
  virtual Component* Map(Component* original) = 0;
};

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void(Object&, const Json&, ReadContext&, const std::string&)> read;
  std::function<Json(const Object&, WriteContext&)> write;
  std::function<void(const Object&, Object&, CloneContext&)> copy;
};

using BindArgument = std::variant<std::monostate, int, float, std::string, bool>;

enum class ArgumentKind { NONE, INT, FLOAT, TEXT, BOOL };

struct MethodInfo {
  std::string name;
  ArgumentKind argument;
  std::function<void(Object&, const BindArgument&)> invoke;
};

class TypeInfo {
 public:
  enum class Category { COMPONENT, DATA_ASSET, OTHER };

  std::string name;
  Category category = Category::OTHER;
  std::function<std::shared_ptr<Object>()> create;  // null for abstract classes
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // A bound on how many components of the class one scene or prefab load may make
  // (TypeBuilder::MaxPerLoad): those for which `counts` holds once the tree is built.
  struct PerLoadBound {
    size_t most = 0;
    std::string what;  // "dynamic bodies"
    std::function<bool(const Object&)> counts;
  };
  std::optional<PerLoadBound> perLoad;

  const FieldInfo* FindField(const std::string& fieldName) const;
  const MethodInfo* FindMethod(const std::string& methodName) const;
};

// Every described class by name, class-wide.
class TypeRegistry {
 public:
  static void Register(const TypeInfo& info);
  static const TypeInfo* Find(const std::string& name);
  static std::vector<const TypeInfo*> All();
};

template <class T>
void RegisterType() {
  TypeRegistry::Register(T::StaticType());
}

// ---- field traits --------------------------------------------------------------------

std::string JsonKindName(const Json& j);
// Text from a file as shown in a message: in double quotes, with quotes, backslashes
// and control characters escaped as in JSON, so a message stays one line.
std::string Quoted(const std::string& text);
// One step of a JSON path ("/objects/4/doors"): '~' and '/' escaped as in a JSON
// pointer, control characters as in JSON text.
std::string JsonPathStep(const std::string& key);
// Reads a JSON integer that fits in int; false for anything else (fractions, numbers
// beyond the range, other kinds).
bool ReadInt(const Json& j, int& out);
// Reads a JSON number that fits in float (finite, within its range).
bool ReadFloat(const Json& j, float& out);

template <class M, class Enable = void>
struct FieldTraits;  // specialise for every field type

template <class M>
struct DefaultCopy {
  static void Copy(const M& src, M& dst, CloneContext&) { dst = src; }
};

template <>
struct FieldTraits<bool> : DefaultCopy<bool> {
  static constexpr FieldKind kind = FieldKind::BOOL;
  static void Read(bool& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_boolean()) ctx.Fail(path, "expected true or false, got " + JsonKindName(j));
    m = j.get<bool>();
  }
  static Json Write(const bool& m, WriteContext&) { return m; }
};

template <>
struct FieldTraits<int> : DefaultCopy<int> {
  static constexpr FieldKind kind = FieldKind::INT;
  static void Read(int& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (ReadInt(j, m)) return;
    if (j.is_number_integer()) ctx.Fail(path, "integer out of range");
    ctx.Fail(path, "expected an integer, got " + JsonKindName(j));
  }
  static Json Write(const int& m, WriteContext&) { return m; }
};

template <>
struct FieldTraits<float> : DefaultCopy<float> {
  static constexpr FieldKind kind = FieldKind::FLOAT;
  static void Read(float& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_number()) ctx.Fail(path, "expected a number, got " + JsonKindName(j));
    if (!ReadFloat(j, m)) ctx.Fail(path, "number out of range");
  }
  static Json Write(const float& m, WriteContext&) { return m; }
};

template <>
struct FieldTraits<std::string> : DefaultCopy<std::string> {
  static constexpr FieldKind kind = FieldKind::TEXT;
  static void Read(std::string& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_string()) ctx.Fail(path, "expected a text, got " + JsonKindName(j));
    m = j.get<std::string>();
  }
  static Json Write(const std::string& m, WriteContext&) { return m; }
};

// Reads an array of n numbers (n within [minCount, maxCount]) into out.
void ReadNumbers(const Json& j, ReadContext& ctx, const std::string& path, float* out,
                 size_t minCount, size_t maxCount, const char* what);

template <>
struct FieldTraits<Vector2> : DefaultCopy<Vector2> {
  static constexpr FieldKind kind = FieldKind::VEC2;
  static void Read(Vector2& m, const Json& j, ReadContext& ctx, const std::string& path) {
    float v[2] = {0, 0};
    ReadNumbers(j, ctx, path, v, 2, 2, "a 2D vector [x, y]");
    m = {v[0], v[1]};
  }
  static Json Write(const Vector2& m, WriteContext&) { return Json::array({m.x, m.y}); }
};

template <>
struct FieldTraits<Vector3> : DefaultCopy<Vector3> {
  static constexpr FieldKind kind = FieldKind::VEC3;
  static void Read(Vector3& m, const Json& j, ReadContext& ctx, const std::string& path) {
    float v[3] = {0, 0, 0};
    ReadNumbers(j, ctx, path, v, 2, 3, "a vector [x, y] or [x, y, z]");
    m = {v[0], v[1], v[2]};
  }
  static Json Write(const Vector3& m, WriteContext&) { return Json::array({m.x, m.y, m.z}); }
};

template <>
struct FieldTraits<Vector4> : DefaultCopy<Vector4> {
  static constexpr FieldKind kind = FieldKind::VEC4;
  static void Read(Vector4& m, const Json& j, ReadContext& ctx, const std::string& path) {
    float v[4] = {0, 0, 0, 0};
    ReadNumbers(j, ctx, path, v, 4, 4, "a 4D vector [x, y, z, w]");
    m = {v[0], v[1], v[2], v[3]};
  }
  static Json Write(const Vector4& m, WriteContext&) { return Json::array({m.x, m.y, m.z, m.w}); }
};

template <>
struct FieldTraits<Color> : DefaultCopy<Color> {
  static constexpr FieldKind kind = FieldKind::COLOR;
  static void Read(Color& m, const Json& j, ReadContext& ctx, const std::string& path);
  static Json Write(const Color& m, WriteContext&);
};

// Enumerations: specialise EnumTraits<E> (see SCRIBBALL_ENUM_NAMES) to make E a field kind.
struct EnumEntry {
  const char* name;
  int value;
};
template <class E>
struct EnumTraits;

#define SCRIBBALL_ENUM_NAMES(E, ...)                                      \
  template <>                                                             \
  struct engine::EnumTraits<E> {                                          \
    static const std::vector<::engine::EnumEntry>& Entries() {            \
      static const std::vector<::engine::EnumEntry> entries{__VA_ARGS__}; \
      return entries;                                                     \
    }                                                                     \
  };

// The member name of an enumeration value, or its number when it has no name.
template <class E>
std::string EnumName(E value) {
  for (auto& e : EnumTraits<E>::Entries())
    if (e.value == static_cast<int>(value)) return e.name;
  return std::to_string(static_cast<int>(value));
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : DefaultCopy<E> {
  static constexpr FieldKind kind = FieldKind::ENUM;
  static void Read(E& m, const Json& j, ReadContext& ctx, const std::string& path) {
    const auto& entries = EnumTraits<E>::Entries();
    if (j.is_string()) {
      for (auto& e : entries)
        if (j.get<std::string>() == e.name) {
          m = static_cast<E>(e.value);
          return;
        }
      ctx.Fail(path, "no member " + Quoted(j.get<std::string>()) + " in this enumeration");
    }
    if (j.is_number_integer()) {
      int v = 0;
      if (!ReadInt(j, v)) ctx.Fail(path, "integer out of range");
      m = static_cast<E>(v);
      return;
    }
    ctx.Fail(path, "expected an enumeration member name or number, got " + JsonKindName(j));
  }
  static Json Write(const E& m, WriteContext&) { return EnumName(m); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static constexpr FieldKind kind = FieldKind::ARRAY;
  static void Read(std::vector<E>& m, const Json& j, ReadContext& ctx, const std::string& path) {
    if (!j.is_array()) ctx.Fail(path, "expected an array, got " + JsonKindName(j));
    m.clear();
    m.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      FieldTraits<E>::Read(m[i], j[i], ctx, path + "/" + std::to_string(i));
  }
  static Json Write(const std::vector<E>& m, WriteContext& ctx) {
    Json out = Json::array();
    for (auto& e : m) out.push_back(FieldTraits<E>::Write(e, ctx));
    return out;
  }
  static void Copy(const std::vector<E>& src, std::vector<E>& dst, CloneContext& ctx) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::Copy(src[i], dst[i], ctx);
  }
};

// ---- the builder ----------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another class");
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<M>::kind;
    f.read = [member](Object& o, const Json& j, ReadContext& ctx, const std::string& path) {
      FieldTraits<M>::Read(static_cast<T&>(o).*member, j, ctx, path);
    };
    f.write = [member](const Object& o, WriteContext& ctx) {
      return FieldTraits<M>::Write(static_cast<const T&>(o).*member, ctx);
    };
    f.copy = [member](const Object& src, Object& dst, CloneContext& ctx) {
      FieldTraits<M>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // The last field, a list, takes at most `most` items from a file: a bound on what
  // outside input may make the loader and the libraries behind it handle.
  TypeBuilder& MaxItems(size_t most) {
    FieldInfo& f = info_.fields.back();
    f.read = [inner = std::move(f.read), most](Object& o, const Json& j, ReadContext& ctx,
                                               const std::string& path) {
      if (j.is_array() && j.size() > most)
        ctx.Fail(path,
                 "more than " + std::to_string(most) + " items (" + std::to_string(j.size()) + ")");
      inner(o, j, ctx, path);
    };
    return *this;
  }

  // At most `most` components of this class for which `counts` holds in one load, named
  // `what` in the message: a bound on the work a file can hand the systems each frame.
  TypeBuilder& MaxPerLoad(size_t most, std::string what, bool (*counts)(const T&)) {
    info_.perLoad = TypeInfo::PerLoadBound{most, std::move(what), [counts](const Object& o) {
                                             return counts(static_cast<const T&>(o));
                                           }};
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const char* name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back({name, ArgumentKind::NONE,
                             [fn](Object& o, const BindArgument&) { (static_cast<T&>(o).*fn)(); }});
    return *this;
  }

  template <class C, class A>
  TypeBuilder& Method(const char* name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    ArgumentKind kind;
    if constexpr (std::is_same_v<Arg, int>)
      kind = ArgumentKind::INT;
    else if constexpr (std::is_same_v<Arg, float>)
      kind = ArgumentKind::FLOAT;
    else if constexpr (std::is_same_v<Arg, std::string>)
      kind = ArgumentKind::TEXT;
    else if constexpr (std::is_same_v<Arg, bool>)
      kind = ArgumentKind::BOOL;
    else
      static_assert(sizeof(Arg) == 0, "bindable arguments are int, float, text or bool");
    info_.methods.push_back({name, kind, [fn](Object& o, const BindArgument& a) {
                               const Arg* v = std::get_if<Arg>(&a);
                               (static_cast<T&>(o).*fn)(v ? *v : Arg{});
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

class DataAsset;

template <class T>
TypeInfo MakeTypeInfo(const char* name) {
  TypeInfo info;
  info.name = name;
  if constexpr (std::is_base_of_v<Component, T>)
    info.category = TypeInfo::Category::COMPONENT;
  else if constexpr (std::is_base_of_v<DataAsset, T>)
    info.category = TypeInfo::Category::DATA_ASSET;
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    info.create = [] {
      if constexpr (std::is_base_of_v<Component, T>)
        return std::static_pointer_cast<Object>(T::template Create<T>());
      else
        return std::static_pointer_cast<Object>(std::make_shared<T>());
    };
  TypeBuilder<T> builder(info);
  T::Describe(builder);
  return info;
}

}  // namespace engine

// Declares the reflection description of a class; the class defines
// static void Describe(TypeBuilder<T>&).
#define SCRIBBALL_TYPE(T)                                                 \
 public:                                                                  \
  static const ::engine::TypeInfo& StaticType() {                         \
    static const ::engine::TypeInfo info = ::engine::MakeTypeInfo<T>(#T); \
    return info;                                                          \
  }                                                                       \
  const ::engine::TypeInfo* GetTypeInfo() const override {                \
    return &StaticType();                                                 \
  }
