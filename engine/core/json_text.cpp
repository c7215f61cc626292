#include "engine/core/json_text.hpp"

#include <unordered_set>
#include <vector>

namespace engine {

JsonTextError::JsonTextError(std::string p, std::string m)
    : std::runtime_error(p.empty() ? m : p + ": " + m), path(std::move(p)), message(std::move(m)) {}

namespace {

// Where the parser stands: the open containers, each with its current key or index, and
// an object's keys so far.
class Walk {
 public:
  explicit Walk(int maxDepth) : maxDepth_(maxDepth) {}

  bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        if (depth >= maxDepth_)
          throw JsonTextError(Path(open_.size()),
                              "nested deeper than " + std::to_string(maxDepth_) + " levels");
        open_.push_back({event == E::object_start, {}, 0, {}});
        break;
      case E::key: {
        Open& top = open_.back();
        std::string key = parsed.get<std::string>();
        if (!top.keys.insert(key).second)
          throw JsonTextError(Path(open_.size() - 1) + "/" + JsonPathStep(key),
                              "key " + Quoted(key) + " given twice in one object");
        top.key = std::move(key);
        break;
      }
      case E::object_end:
      case E::array_end:
        open_.pop_back();
        ElementDone();
        break;
      case E::value:
        ElementDone();
        break;
    }
    return true;
  }

 private:
  struct Open {
    bool object;
    std::string key;
    size_t index;
    std::unordered_set<std::string> keys;
  };

  void ElementDone() {
    if (!open_.empty() && !open_.back().object) ++open_.back().index;
  }
  // The path through the first n open containers.
  std::string Path(size_t n) const {
    std::string p;
    for (size_t i = 0; i < n; ++i)
      p += "/" + (open_[i].object ? JsonPathStep(open_[i].key) : std::to_string(open_[i].index));
    return p;
  }

  int maxDepth_;
  std::vector<Open> open_;
};

}  // namespace

Json ParseJsonText(std::string_view text, int maxDepth) {
  Walk walk(maxDepth);
  try {
    return Json::parse(text.begin(), text.end(), std::ref(walk));
  } catch (const Json::exception& e) {
    // Not only parse errors: a number beyond double's range ("1e400") is out_of_range.
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string what = e.what();
    if (auto at = what.find("] "); at != std::string::npos) what = what.substr(at + 2);
    throw JsonTextError("", "malformed JSON: " + what);
  }
}

}  // namespace engine
