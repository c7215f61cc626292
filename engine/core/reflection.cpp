/*
 * Turns JSON values into typed fields and reports bad ones as exceptions that name the file and
 * the place in it. The readers come in two layers: ReadInt and ReadFloat return false on a misfit,
 * while ReadNumbers and the colour reader call ReadContext::Fail, which throws LoadError.
 * LoadError builds one short line for display and keeps the full parts in its fields. Separately,
 * a mutex-guarded map holds the described classes by name for lookup.
 */
#include "engine/core/reflection.hpp"

#include "engine/core/shown_text.hpp"

#include <fmt/format.h>

#include <cctype>
#include <map>
#include <mutex>

namespace engine {

namespace {

// The shown line stays short: a long file name or JSON path keeps its start and its end,
// which say where, and loses its middle. The fields keep the whole text.
std::string Shortened(const std::string& s, size_t most = 120) {
  if (s.size() <= most) return s;
  // Two ends of 58 characters and three dots make 119 for the default limit of 120.
  size_t keep = (most - 4) / 2;
  return s.substr(0, keep) + "..." + s.substr(s.size() - keep);
}

// A JSON path loses whole steps: "/objects/0/children/0/.../children/0".
std::string ShortenedPath(const std::string& p, size_t most = 120) {
  if (p.size() <= most) return p;
  size_t keep = (most - 4) / 2;
  // Both cuts fall on a slash, the head at or before character 58 and the tail within the last 58,
  // so with "/..." the result stays within 120.
  size_t head = p.rfind('/', keep);
  // The tail starts at a key, not at an index.
  size_t tail = p.find('/', p.size() - keep);
  while (tail != std::string::npos && tail + 1 < p.size() &&
         std::isdigit(static_cast<unsigned char>(p[tail + 1])))
    tail = p.find('/', tail + 1);
  // Steps too long to cut between, or a tail made of indices alone, leave no usable pair of
  // slashes; the plain cut takes over.
  if (head == std::string::npos || head == 0 || tail == std::string::npos || tail <= head)
    return Shortened(p, most);
  return p.substr(0, head) + "/..." + p.substr(tail);
}

}  // namespace

// The base class is initialised before the members, so the line is formatted from f, p and m
// before they are moved away.
LoadError::LoadError(std::string f, std::string p, std::string m)
    : std::runtime_error(ShownText(
          p.empty()
              ? fmt::format("{}: {}", Shortened(f), Shortened(m, 200))
              : fmt::format("{}: {}: {}", Shortened(f), ShortenedPath(p), Shortened(m, 200)))),
      file(std::move(f)),
      path(std::move(p)),
      message(std::move(m)) {}

void ReadContext::Fail(const std::string& jsonPath, const std::string& message) const {
  // An empty path means the root of the document and becomes "/", since LoadError drops an empty
  // path from its line.
  throw LoadError(file_, jsonPath.empty() ? "/" : jsonPath, message);
}

// The result points into the fields vector, so adding a field afterwards may leave it dangling.
// With duplicate names the first one wins.
const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& methodName) const {
  for (auto& m : methods)
    if (m.name == methodName) return &m;
  return nullptr;
}

namespace {
std::mutex registryMutex;
// A local static is built on first call, so registration works even while other files' statics are
// still being initialised.
std::map<std::string, const TypeInfo*>& Registry() {
  static std::map<std::string, const TypeInfo*> r;
  return r;
}
}  // namespace

// Keeps only the address, so info must outlive the registry; RegisterType passes a function's
// static. A second class of the same name replaces the first.
void TypeRegistry::Register(const TypeInfo& info) {
  std::lock_guard lock(registryMutex);
  Registry()[info.name] = &info;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  std::lock_guard lock(registryMutex);
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::lock_guard lock(registryMutex);
  std::vector<const TypeInfo*> out;
  for (auto& [_, t] : Registry()) out.push_back(t);
  return out;
}

std::string JsonKindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

std::string Quoted(const std::string& text) {
  return QuotedText(text);
}

// Quoted escapes the control characters, then its outer quotes are cut off. One pass over the rest
// keeps a new "~" from being escaped again: "a/b~c" gives "a~1b~0c".
std::string JsonPathStep(const std::string& key) {
  std::string quoted = Quoted(key);
  std::string inner = quoted.substr(1, quoted.size() - 2);
  std::string out;
  for (char c : inner) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

bool ReadInt(const Json& j, int& out) {
  constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Unsigned goes first because is_number_integer also holds for unsigned values, and
  // 18446744073709551615 read as int64_t would become -1 and pass the range test.
  if (j.is_number_unsigned()) {
    auto v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(hi)) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_integer()) {
    auto v = j.get<int64_t>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
  }
  // A float with no fraction counts as an integer: 3.0 gives 3, 2.5 is refused. A double holds
  // both int limits exactly, so the comparison is exact.
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::isfinite(d) && std::floor(d) == d && d >= static_cast<double>(lo) &&
        d <= static_cast<double>(hi)) {
      out = static_cast<int>(d);
      return true;
    }
  }
  return false;
}

bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Converting a double beyond float's range is undefined; such a value is a fault.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
    return false;
  out = static_cast<float>(d);
  return true;
}

// The caller's out must have room for maxCount floats. Entries past the end of a shorter array are
// left alone, so the caller's initial values serve as defaults.
void ReadNumbers(const Json& j, ReadContext& ctx, const std::string& path, float* out,
                 size_t minCount, size_t maxCount, const char* what) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount)
    ctx.Fail(path, std::string("expected ") + what + ", got " + JsonKindName(j));
  for (size_t i = 0; i < j.size(); ++i) {
    // Kind is tested apart from range so that each gets its own message, with the index added to
    // the path.
    if (!j[i].is_number())
      ctx.Fail(path + "/" + std::to_string(i), "expected a number, got " + JsonKindName(j[i]));
    if (!ReadFloat(j[i], out[i])) ctx.Fail(path + "/" + std::to_string(i), "number out of range");
  }
}

void FieldTraits<Color>::Read(Color& m, const Json& j, ReadContext& ctx, const std::string& path) {
  if (j.is_string()) {
    const auto& text = j.get_ref<const std::string&>();
    // FromHex reads a C string: a NUL would hide the rest of the text.
    if (text.find('\0') != std::string::npos || !Color::FromHex(text.c_str(), m))
      ctx.Fail(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return;
  }
  // Alpha starts at 1, so [0.5, 0.5, 0.5] reads as opaque. Reading into a local array leaves m
  // unchanged when an entry fails.
  float v[4] = {1, 1, 1, 1};
  ReadNumbers(j, ctx, path, v, 3, 4, "a colour \"#RRGGBB\" or [r, g, b, a]");
  m = {v[0], v[1], v[2], v[3]};
}

Json FieldTraits<Color>::Write(const Color& m, WriteContext&) {
  return Json::array({m.r, m.g, m.b, m.a});
}

}  // namespace engine
