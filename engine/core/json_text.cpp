#include "engine/core/json_text.hpp"

#include <unordered_set>
#include <vector>

namespace engine {

JsonTextError::JsonTextError(std::string p, std::string m)
    : std::runtime_error(p.empty() ? m : p + ": " + m), path(std::move(p)), message(std::move(m)) {}

namespace {

// The library's own tree builder, with the checks on the way: where the parser stands
// (the open containers, each with its current key or index, and an object's keys so
// far). The library's callback parser is not used: it scans the parent of every object
// it closes, which is quadratic in a long array of objects.
class StrictSax {
 public:
  StrictSax(Json& root, int maxDepth) : dom_(root, true), maxDepth_(maxDepth) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool v) { return Value(dom_.boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(dom_.number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) {
    return Value(dom_.number_float(v, s));
  }
  bool string(Json::string_t& v) { return Value(dom_.string(v)); }
  bool binary(Json::binary_t& v) { return Value(dom_.binary(v)); }

  bool start_object(std::size_t n) {
    Open(true);
    return dom_.start_object(n);
  }
  bool key(Json::string_t& key) {
    Container& top = open_.back();
    if (top.keys.size() >= kMaxJsonKeys)
      throw JsonTextError(Path(open_.size() - 1) + "/" + JsonPathStep(key),
                          "more than " + std::to_string(kMaxJsonKeys) + " keys in one object");
    if (!top.keys.insert(key).second)
      throw JsonTextError(Path(open_.size() - 1) + "/" + JsonPathStep(key),
                          "key " + Quoted(key) + " given twice in one object");
    top.key = key;
    return dom_.key(key);
  }
  bool end_object() {
    Close();
    return dom_.end_object();
  }
  bool start_array(std::size_t n) {
    Open(false);
    return dom_.start_array(n);
  }
  bool end_array() {
    Close();
    return dom_.end_array();
  }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    return dom_.parse_error(at, token, e);  // throws it
  }

 private:
  struct Container {
    bool object;
    std::string key;
    size_t index = 0;
    std::unordered_set<std::string> keys;
  };

  bool Value(bool ok) {
    if (!open_.empty() && !open_.back().object) ++open_.back().index;
    return ok;
  }
  void Open(bool object) {
    if (open_.size() >= static_cast<size_t>(maxDepth_))
      throw JsonTextError(Path(open_.size()),
                          "nested deeper than " + std::to_string(maxDepth_) + " levels");
    open_.push_back({object, {}, 0, {}});
  }
  void Close() {
    open_.pop_back();
    Value(true);
  }
  // The path through the first n open containers.
  std::string Path(size_t n) const {
    std::string p;
    for (size_t i = 0; i < n; ++i)
      p += "/" + (open_[i].object ? JsonPathStep(open_[i].key) : std::to_string(open_[i].index));
    return p;
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  std::vector<Container> open_;
};

}  // namespace

Json ParseJsonText(std::string_view text, int maxDepth) {
  Json root;
  StrictSax sax(root, maxDepth);
  try {
    Json::sax_parse(text.begin(), text.end(), &sax);
  } catch (const Json::exception& e) {
    // Not only parse errors: a number beyond double's range ("1e400") is out_of_range.
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    throw JsonTextError("", "malformed JSON: " + what);
  }
  return root;
}

}  // namespace engine
