#pragma once
// Shows the latest lines of the engine's log in the Text on its object, newest last, so
// a demo's log lines can be read on screen. Lines containing `filter` only, when set.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace framework {

class LogView : public engine::Component {
  SCRIBBALL_TYPE(LogView)

 public:
  static void Describe(engine::TypeBuilder<LogView>& t) {
    t.Field("lines", &LogView::lines).Field("filter", &LogView::filter);
  }

  int lines = 10;
  std::string filter;

  void LateUpdate() override;
};

}  // namespace framework
