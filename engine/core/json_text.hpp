#pragma once
// Our own JSON files (scenes, prefabs, data assets, settings, replays, records) are parsed
// strictly: a key given twice in one object is refused, where the library would keep the
// last one without a word, and nesting deeper than the formats use is refused while
// parsing, so a file of nothing but brackets never becomes a tree.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/reflection.hpp"

namespace engine {

// Deep enough for any scene: objects nest up to 100 levels, two JSON levels each
// ("children": [...]), and a component's fields add a few.
constexpr int kMaxJsonDepth = 256;
// Keys in one object: the widest of ours holds about 30. The library looks a key up by
// walking the keys before it, so a file of a million keys would take hours.
constexpr size_t kMaxJsonKeys = 256;

class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string path, std::string message);
  std::string path;  // the JSON path of the fault; empty for a syntax error
  std::string message;
};

// The parsed text; throws JsonTextError ("malformed JSON: ...", "nested deeper than 256
// levels", "more than 256 keys in one object", "key \"name\" given twice").
Json ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace engine
