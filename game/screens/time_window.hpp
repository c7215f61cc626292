#pragma once
// The countdown timer of a level in the countdown mode: a count-in of one second per
// step, then the level-start event and a countdown of the seconds the player has; the
// game-over event at zero. A finish is rated with one to three stars from the seconds
// left (none after the time ran out, when only a rewarded video can finish the level),
// stored only where it beats the level's best. The playing screen shows its scene
// object in the countdown mode only, and the timer listens for finishes only in that
// mode, so a classic finish never overwrites a countdown rating.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace game {

class TimeWindow : public engine::Component {
  SCRIBBALL_TYPE(TimeWindow)

 public:
  static void Describe(engine::TypeBuilder<TimeWindow>& t);

  engine::Ref<engine::Text> delayTimeTxt;    // the count-in
  engine::Ref<engine::Text> timeCounterTxt;  // the seconds left
  float countDownTime = 0;
  float startDelayTime = 0;
  // Least whole seconds left for two stars (entry 0) and for three stars (entry 1).
  std::vector<int> starLevel{0, 0};
  bool isFinish = false;
  float _countTime = 0;
  // The top bar's level label, moved by `levelLabelShift` to make room for the timer under
  // it while the timer shows (optional).
  engine::Ref<engine::RectTransform> levelLabel;
  engine::Vector2 levelLabelShift{0, 0};
  // Says plainly, at a press during the count-in, that drawing opens with the level
  // (optional); it shows for `earlyPressSeconds` or until the level starts.
  engine::Ref<engine::Text> earlyPressTxt;
  float earlyPressSeconds = 1.5f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void onLevelFinish(int level);
  // The coming finish of the level is granted by a rewarded video: it is rated one star
  // (stored where it beats the level's best), whenever the video was asked for.
  void GrantFinish(int level);

  // The stored star value for this many whole seconds left: 0, 1 or 2 (one to three stars).
  int StarValue(int remainTime) const;
  // The seconds left as shown, truncated toward zero.
  int RemainingSeconds() const { return static_cast<int>(_countTime); }
  bool timedOut() const { return timedOut_; }
  // The star value the finish of this level earned, -1 before it is finished. The level's
  // stored value is the best of all its finishes.
  int earnedStar() const { return earnedStar_; }

  // The label text of a number: the float's general decimal text, 60 reads "60".
  static std::string Format(float value);

 private:
  engine::Routine StartTimer();
  void SaveStar(int level, float remainTime);
  void StoreStar(int level, int star);

  bool subscribed_ = false;
  bool countingIn_ = false;
  float earlyPressLeft_ = 0;
  bool timedOut_ = false;
  int earnedStar_ = -1;
};

}  // namespace game
