#include "game/screens/time_window.hpp"

#include <fmt/format.h>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void TimeWindow::Describe(engine::TypeBuilder<TimeWindow>& t) {
  t.Field("delayTimeTxt", &TimeWindow::delayTimeTxt)
      .Field("timeCounterTxt", &TimeWindow::timeCounterTxt)
      .Field("countDownTime", &TimeWindow::countDownTime)
      .Field("startDelayTime", &TimeWindow::startDelayTime)
      .Field("starLevel", &TimeWindow::starLevel)
      .Field("isFinish", &TimeWindow::isFinish)
      .Field("_countTime", &TimeWindow::_countTime)
      .Field("levelLabel", &TimeWindow::levelLabel)
      .Field("levelLabelShift", &TimeWindow::levelLabelShift)
      .Field("earlyPressTxt", &TimeWindow::earlyPressTxt)
      .Field("earlyPressSeconds", &TimeWindow::earlyPressSeconds);
}

namespace {

void Show(const engine::Ref<engine::Text>& label, float value) {
  if (label.alive()) label->text = TimeWindow::Format(value);
}

void SetShown(const engine::Ref<engine::Text>& label, bool shown) {
  if (label.alive()) label->sceneObject()->SetActive(shown);
}

bool CountdownMode() {
  return GameManager::instance.alive() && GameManager::instance->playMode == PlayMode::COUNTDOWN;
}

}  // namespace

std::string TimeWindow::Format(float value) {
  return fmt::format("{}", value);
}

void TimeWindow::Awake() {
  if (!CountdownMode()) return;
  EventManager::onFinishedLevel.Subscribe(this, &TimeWindow::onLevelFinish);
  subscribed_ = true;
}

void TimeWindow::Start() {
  if (CountdownMode() && levelLabel.alive())
    levelLabel->anchoredPosition = levelLabel->anchoredPosition + levelLabelShift;
  SetShown(earlyPressTxt, false);
  countingIn_ = true;
  StartRoutine(StartTimer());
}

void TimeWindow::Update() {
  if (countingIn_ && engine::Input::GetMouseButtonDown(0) && earlyPressTxt.alive()) {
    SetShown(earlyPressTxt, true);
    earlyPressLeft_ = earlyPressSeconds;
  }
  if (earlyPressLeft_ <= 0) return;
  earlyPressLeft_ -= engine::Runtime::Current()->deltaTime();
  if (earlyPressLeft_ <= 0 || !countingIn_) {
    earlyPressLeft_ = 0;
    SetShown(earlyPressTxt, false);
  }
}

void TimeWindow::OnDestroy() {
  if (!subscribed_) return;
  EventManager::onFinishedLevel.Unsubscribe(this, &TimeWindow::onLevelFinish);
  subscribed_ = false;
}

engine::Routine TimeWindow::StartTimer() {
  float _countDelyTime = startDelayTime;
  Show(delayTimeTxt, _countDelyTime);
  co_await engine::WaitForSeconds{1};
  for (;;) {
    _countDelyTime -= 1;
    if (!(_countDelyTime > 0)) break;
    Show(delayTimeTxt, _countDelyTime);
    co_await engine::WaitForSeconds{1};
  }
  SetShown(delayTimeTxt, false);
  SetShown(timeCounterTxt, true);
  countingIn_ = false;
  EventManager::StartLevel();
  _countTime = countDownTime;
  Show(timeCounterTxt, _countTime);
  co_await engine::WaitForSeconds{1};
  for (;;) {
    _countTime -= 1;
    if (isFinish) co_return;  // the label keeps the last value it showed
    if (!(_countTime > 0)) break;
    Show(timeCounterTxt, _countTime);
    co_await engine::WaitForSeconds{1};
  }
  SetShown(timeCounterTxt, false);
  timedOut_ = true;
  EventManager::GameOver();
}

void TimeWindow::onLevelFinish(int level) {
  // A level that is already finished keeps the result it had.
  if (isFinish) return;
  isFinish = true;
  // Out of time, only a rewarded video finishes the level: it is rated as a finish with
  // no time left, as one during the count-in is.
  GameManager::remainTime = timedOut_ ? 0 : static_cast<int>(_countTime);
  SaveStar(level, static_cast<float>(GameManager::remainTime));
}

void TimeWindow::GrantFinish(int level) {
  if (isFinish || !subscribed_) return;  // finished already, or no rating in this mode
  isFinish = true;
  GameManager::remainTime = timedOut_ ? 0 : static_cast<int>(_countTime);
  StoreStar(level, 0);
}

int TimeWindow::StarValue(int remainTime) const {
  const int two = starLevel.size() > 0 ? starLevel[0] : 0;
  const int three = starLevel.size() > 1 ? starLevel[1] : 0;
  if (remainTime >= three) return 2;
  if (remainTime >= two) return 1;
  return 0;
}

void TimeWindow::SaveStar(int level, float remainTime) {
  StoreStar(level, StarValue(static_cast<int>(remainTime)));
}

void TimeWindow::StoreStar(int level, int star) {
  earnedStar_ = star;
  // The level select shows the stored value as the level's best rating: a slower finish
  // later does not take it away. It is compared with the stored rating as it is written,
  // so a better one another instance stored meanwhile stays too.
  engine::Settings::RaiseInt(GameManager::StarKey(level), earnedStar_);
}

}  // namespace game
