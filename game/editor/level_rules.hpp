#pragma once
// What a level the player made may hold. A level is a scene of the same form as the
// shipped level scenes, but it comes from outside (a shared file): it may use only the
// game's own level prefabs and the component kinds a level sets fields of, so that a
// placed element is exactly the element a shipped level uses.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/reflection.hpp"

namespace game {

// The prefabs a level may place: the common set-up and every level element.
const std::vector<std::string>& LevelPrefabs();
// The component kinds a level may set fields of (or add to an element).
const std::vector<std::string>& LevelComponents();

struct LevelFault {
  std::string path;  // JSON path within the scene
  std::string message;
};

// None when the scene ({"objects": [...]}) holds only what a level may: objects that are
// instances of LevelPrefabs() with "name", "transform", "active", "components",
// "overrides" and "children" (children may also be plain objects of those keys), and
// components of LevelComponents() only; one PlayingScreen and one LevelSetup at the top.
// Otherwise the first fault. The scene loader's own checks (fields, bounds, links) still
// apply when it is built.
std::optional<LevelFault> CheckLevelScene(const engine::Json& scene);

// A new level: the common set-up (play state, playing screen, level set-up with its
// camera, side walls) with one ball and one goal.
engine::Json NewLevelScene();

}  // namespace game
