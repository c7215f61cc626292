#pragma once
// Opens the addresses of a screen's buttons and tells the player, in one short line on
// the screen for a few seconds, when one cannot be opened: refused at once, or the
// desktop's opener ending with an error a little later (no browser to start).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LinkNotice : public engine::Component {
  SCRIBBALL_TYPE(LinkNotice)

 public:
  static void Describe(engine::TypeBuilder<LinkNotice>& t) {
    t.Field("label", &LinkNotice::label).Field("seconds", &LinkNotice::seconds);
  }

  static constexpr const char* kCouldNotOpen = "Could not open the page.";

  // The line; its scene object shows only while the line does.
  engine::Ref<engine::Text> label;
  float seconds = 3;

  // Opens the address (an empty one does nothing).
  void Open(const std::string& address);
  // Through the notice when there is one, else straight to the address opener.
  static void OpenAddress(LinkNotice* notice, const std::string& address);
  void ShowLine();
  bool shown() const { return left_ > 0; }

  void Start() override;
  void Update() override;

 private:
  float left_ = 0;      // real seconds the line still shows
  float watching_ = 0;  // real seconds a late failure of the last opening still counts
  int failuresBefore_ = 0;
};

}  // namespace game
