/*
 * Turns a level's recorded input into dots that guide the player for a short time. Start loads the
 * strokes once, Update decides each frame whether the button shows and fades the dots, and
 * ButtonHint lays out new ones. The set of lost levels is static, so it outlives the screen and a
 * restarted level still offers its hint.
 */
#include "game/screens/solution_hint.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/state/game_manager.hpp"

namespace game {

std::set<int> SolutionHint::lostLevels;

void SolutionHint::Describe(engine::TypeBuilder<SolutionHint>& t) {
  t.Field("hintButton", &SolutionHint::hintButton)
      .Field("playingPanel", &SolutionHint::playingPanel)
      .Field("lostBallWindow", &SolutionHint::lostBallWindow)
      .Field("seconds", &SolutionHint::seconds)
      .Field("dotSpacing", &SolutionHint::dotSpacing)
      .Field("dotSize", &SolutionHint::dotSize)
      .Field("color", &SolutionHint::color)
      .Method("ButtonHint", &SolutionHint::ButtonHint);
}

namespace {

// Without a GameManager this is false, so the hint button behaves as in the classic mode.
bool Countdown() {
  return GameManager::instance.alive() && GameManager::instance->playMode == PlayMode::COUNTDOWN;
}

}  // namespace

// Rebuilds strokes from the replay's press, move and release events. A missing file, a load error
// or an unexpected layout gives an empty list, which keeps the hint button hidden.
std::vector<std::vector<engine::Vector2>> SolutionHint::SolutionStrokes(int level) {
  std::vector<std::vector<engine::Vector2>> strokes;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime || level <= 0) return strokes;
  engine::Resources& resources = runtime->resources();
  const auto file = resources.PathOf("solutions/Level" + std::to_string(level) + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return strokes;
  engine::Json replay;
  try {
    resources.CheckFile(file, engine::Resources::kMaxJsonBytes);
    replay = resources.ReadJson(file);
  } catch (const engine::LoadError& e) {
    engine::Log::Warning(e.what());
    return strokes;
  }
  if (!replay.is_object() || !replay.contains("events") || !replay["events"].is_array())
    return strokes;
  bool down = false;
  for (const engine::Json& e : replay["events"]) {
    // Events without a numeric position are skipped one by one, so the rest of the replay still
    // counts.
    if (!e.is_object() || !e.contains("x") || !e.contains("y") || !e["x"].is_number() ||
        !e["y"].is_number())
      continue;
    const std::string action = e.value("action", "");
    const engine::Vector2 p{e["x"].get<float>(), e["y"].get<float>()};
    if (action == "press") {
      strokes.push_back({p});
      down = true;
    } else if (down && (action == "move" || action == "release")) {
      // The release point belongs to the stroke and closes it; moves before the next press are
      // then ignored.
      strokes.back().push_back(p);
      down = action != "release";
    }
  }
  return strokes;
}

std::vector<engine::Vector2> SolutionHint::Dots(
    const std::vector<std::vector<engine::Vector2>>& strokes, float spacing) {
  std::vector<engine::Vector2> dots;
  // The lower limit keeps the step positive; with zero the inner loop would never end.
  spacing = std::max(spacing, 0.02f);
  for (const auto& stroke : strokes) {
    if (stroke.empty()) continue;
    dots.push_back(stroke.front());
    float carried = 0;  // distance since the last dot
    for (size_t i = 1; i < stroke.size(); ++i) {
      engine::Vector2 a = stroke[i - 1], b = stroke[i];
      float length = engine::Vector2::Distance(a, b);
      // The distance left over from one segment shortens the first step of the next, so spacing
      // stays even around corners. With spacing 0.2, a segment 0.5 long gets dots at 0.2 and 0.4
      // and carries 0.1, so the next segment's first dot is 0.1 in. A segment of length zero never
      // enters the loop, which avoids dividing by zero.
      float at = spacing - carried;
      for (; at <= length; at += spacing) dots.push_back(a + (b - a) * (at / length));
      carried = length - (at - spacing);
    }
    // The end point gets a dot only when it is more than half a step past the last one: at spacing
    // 0.2, a remainder of 0.15 adds it and 0.05 does not.
    if (stroke.size() > 1 && carried > spacing * 0.5f) dots.push_back(stroke.back());
  }
  return dots;
}

void SolutionHint::Start() {
  engine::Scene* scene = sceneObject()->scene();
  level_ = PlayingPanel::LevelOfScene(scene ? scene->name() : std::string());
  strokes_ = SolutionStrokes(level_);
  if (hintButton.alive()) hintButton->SetActive(ButtonWanted());
}

bool SolutionHint::ButtonWanted() const {
  if (strokes_.empty()) return false;
  if (const PlayingPanel* panel = playingPanel.get())
    if (panel->finished() || panel->gameOver()) return false;
  return !Countdown() || lostLevels.count(level_) > 0;
}

void SolutionHint::Update() {
  // The loss is recorded before the button is checked, so a lost ball can bring the button up in
  // the same frame.
  if (Countdown() && level_ > 0) {
    const bool lost = (playingPanel.alive() && playingPanel->gameOver()) ||
                      (lostBallWindow.alive() && lostBallWindow->shown());
    if (lost) lostLevels.insert(level_);
  }
  if (hintButton.alive() && hintButton->activeSelf() != ButtonWanted())
    hintButton->SetActive(ButtonWanted());
  if (dots_.empty()) return;
  left_ -= engine::Runtime::Current()->deltaTime();
  if (left_ <= 0) return ClearGuides();
  // Fades out over the last second.
  const float alpha = color.a * std::min(1.0f, left_);
  // With alpha 0.4, half a second left gives 0.2; above one second the dots keep their full alpha.
  for (auto& dot : dots_)
    if (dot.alive())
      if (auto* sprite = dot->GetComponent<engine::SpriteRenderer>()) sprite->color.a = alpha;
}

// Old dots go first, so pressing again restarts the guides instead of stacking a second set on
// top.
void SolutionHint::ButtonHint() {
  ClearGuides();
  engine::Runtime* runtime = engine::Runtime::Current();
  std::shared_ptr<engine::Sprite> circle = engine::Sprite::FromShape(engine::ShapeKind::CIRCLE);
  for (engine::Vector2 p : Dots(strokes_, dotSpacing)) {
    engine::SceneObject* dot = runtime->CreateObject("Hint Dot");
    dot->transform()->SetPosition({p.x, p.y, 0});
    auto* sprite = dot->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = circle;
    sprite->size = {dotSize, dotSize};
    sprite->color = color;
    sprite->sortingLayerName = "Foreground";
    dots_.push_back(engine::Ref<engine::SceneObject>(dot));
  }
  left_ = seconds;
}

void SolutionHint::ClearGuides() {
  for (auto& dot : dots_)
    if (dot.alive()) engine::Destroy(dot.get());
  dots_.clear();
}

void SolutionHint::OnDestroy() {
  dots_.clear();  // the dots end with the scene
}

}  // namespace game
