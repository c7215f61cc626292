#include "framework/demos/log_view.hpp"

#include <deque>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"

namespace framework {

void LogView::LateUpdate() {
  auto* label = GetComponent<engine::Text>();
  if (!label) return;
  std::deque<std::string> shown;
  for (const engine::LogLine& line : engine::Log::Lines()) {
    if (!filter.empty() && line.text.find(filter) == std::string::npos) continue;
    shown.push_back(line.text);
    if (static_cast<int>(shown.size()) > lines) shown.pop_front();
  }
  std::string text;
  for (const std::string& line : shown) text += (text.empty() ? "" : "\n") + line;
  label->text = text;
  label->richText = true;  // the lines' colour tags show as colours
}

}  // namespace framework
