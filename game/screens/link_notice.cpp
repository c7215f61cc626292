/*
 * Passes an address to the platform's opener and shows the failure line at once on a refusal, or
 * later from Update if the failure count rises while the watch runs.
 */
#include "game/screens/link_notice.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/platform_services.hpp"

namespace game {

namespace {
// How long after an opening its opener may still report that it failed.
constexpr float kWatchSeconds = 20;
}  // namespace

void LinkNotice::Start() {
  if (label.alive() && !shown()) label->sceneObject()->SetActive(false);
}

void LinkNotice::Open(const std::string& address) {
  if (address.empty()) return;
  // Noted before the call, so that a failure counted during it already exceeds this number.
  failuresBefore_ = engine::Application::failedURLOpenings();
  if (!engine::Application::OpenURL(address)) {
    watching_ = 0;
    ShowLine();
    return;
  }
  watching_ = kWatchSeconds;
}

void LinkNotice::OpenAddress(LinkNotice* notice, const std::string& address) {
  if (notice)
    notice->Open(address);
  else if (!address.empty())
    engine::Application::OpenURL(address);
}

void LinkNotice::ShowLine() {
  left_ = seconds;
  if (!label.alive()) return;
  label->text = kCouldNotOpen;
  label->sceneObject()->SetActive(true);
}

// Both timers run on unscaled time, so a time scale of 0 does not freeze them.
void LinkNotice::Update() {
  const float dt = engine::Runtime::Current()->unscaledDeltaTime();
  if (watching_ > 0) {
    watching_ -= dt;
    if (engine::Application::failedURLOpenings() > failuresBefore_) {
      watching_ = 0;
      ShowLine();
    }
  }
  if (left_ > 0) {
    left_ -= dt;
    if (left_ <= 0 && label.alive()) label->sceneObject()->SetActive(false);
  }
}

}  // namespace game
