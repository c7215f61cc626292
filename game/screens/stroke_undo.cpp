/*
 * Finds the stroke to undo by searching the active scene each time, with no list of its own to
 * keep in step. Update applies the same Playing and LastStroke tests as ButtonUndo, so the button
 * is enabled just when a press would remove something.
 */
#include "game/screens/stroke_undo.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"

namespace game {

void StrokeUndo::Describe(engine::TypeBuilder<StrokeUndo>& t) {
  t.Field("undoButton", &StrokeUndo::undoButton)
      .Field("playingPanel", &StrokeUndo::playingPanel)
      .Method("ButtonUndo", &StrokeUndo::ButtonUndo);
}

engine::SceneObject* StrokeUndo::LastStroke() {
  engine::Runtime* runtime = engine::Runtime::Current();
  engine::Scene* scene = runtime ? runtime->activeScene() : nullptr;
  if (!scene) return nullptr;
  // Objects are kept in creation order, so the last finished stroke is the newest.
  const auto& objects = scene->objects();
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    engine::SceneObject* o = it->get();
    // A destroyed stroke may still be in the list; skipping it lets a quick second press reach the
    // one before.
    if (o && !o->IsDestroyed() && o->tag == "DynamicScribble") return o;
  }
  return nullptr;
}

bool StrokeUndo::Playing() const {
  const PlayingPanel* panel = playingPanel.get();
  // With no panel linked, the level counts as being played.
  return !panel || (!panel->finished() && !panel->gameOver());
}

void StrokeUndo::ButtonUndo() {
  if (!Playing()) return;
  if (engine::SceneObject* stroke = LastStroke()) engine::Destroy(stroke);
}

void StrokeUndo::Update() {
  if (!undoButton.alive()) return;
  const bool can = Playing() && LastStroke() != nullptr;
  if (undoButton->interactable != can) undoButton->interactable = can;
}

}  // namespace game
