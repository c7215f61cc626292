#pragma once
// --check: loads and validates every scene (assets/scenes), prefab (assets/prefabs),
// data asset (assets/resources/*.json), material, sound clip, settings file and level
// solution (assets/solutions), and reports each failure as one line
// "file: /json/path: message".
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace app {

struct CheckReport {
  int checked = 0;
  std::vector<std::string> failures;
};

CheckReport CheckAssets(engine::Runtime& runtime);

}  // namespace app
