#pragma once
// The hint button of the top bar: shows the strokes of the level's recorded solution
// (its replay in solutions/) as faint dotted guides for a few seconds, fading out at the
// end. The button shows at once in the classic mode; in the countdown mode, where the
// stars are at stake, only once the player has lost the level (a lost ball or the time
// run out), and from then on for that level for the rest of the run. It hides once the
// level is over, and in a level without a recorded solution.
#include <set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/screens/lost_ball_window.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

class SolutionHint : public engine::Component {
  SCRIBBALL_TYPE(SolutionHint)

 public:
  static void Describe(engine::TypeBuilder<SolutionHint>& t);

  engine::Ref<engine::SceneObject> hintButton;
  engine::Ref<PlayingPanel> playingPanel;
  engine::Ref<LostBallWindow> lostBallWindow;
  float seconds = 4;        // how long the guides show
  float dotSpacing = 0.2f;  // world units between dots
  float dotSize = 0.09f;    // a dot's diameter
  engine::Color color{0.133f, 0.145f, 0.169f, 0.4f};

  void ButtonHint();

  // The strokes (pressed, dragged, released) of the level's main recorded solution, in
  // world units; empty when there is none or it cannot be read.
  static std::vector<std::vector<engine::Vector2>> SolutionStrokes(int level);
  // Dots every `spacing` along each stroke, both ends included.
  static std::vector<engine::Vector2> Dots(const std::vector<std::vector<engine::Vector2>>& strokes,
                                           float spacing);

  bool showingGuides() const { return !dots_.empty(); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Levels lost in the countdown mode this run (class-wide, never reset by scene loads).
  static std::set<int> lostLevels;
  static void ResetForTests() { lostLevels.clear(); }

 private:
  bool ButtonWanted() const;
  void ClearGuides();

  int level_ = 0;
  std::vector<std::vector<engine::Vector2>> strokes_;
  std::vector<engine::Ref<engine::SceneObject>> dots_;
  float left_ = 0;
};

}  // namespace game
