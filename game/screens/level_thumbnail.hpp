#pragma once
// A level drawn small on a UI element: the sprites of the level's first frame (its walls,
// ball, goal and elements, as a built scene has them before anything moves) laid out as
// images over a sheet of paper the shape of the level's view. Built from the scene file
// without running it, so showing a thumbnail starts nothing of the level.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_loader.hpp"

namespace game {

class LevelThumbnail : public engine::Component {
  SCRIBBALL_TYPE(LevelThumbnail)

 public:
  static void Describe(engine::TypeBuilder<LevelThumbnail>& t);

  // The world's half-height the view shows (the levels' camera) and its centre.
  float viewHalfHeight = 5;
  // Instead of the level's view: everything drawn, as large as fits, centred (an
  // element's picture on its own, as the editor's palette shows it).
  bool fitToShapes = false;

  // Draws the level of this built tree (replacing what was drawn); the tree is only read.
  void Show(const engine::BuiltTree& level);
  // Draws the scene of that name (a shipped one or a user level); false, with nothing drawn,
  // when it cannot be read.
  bool ShowScene(const std::string& sceneName);
  void Clear();
  // How many sprites the last Show laid out.
  int shapeCount() const { return shapes_; }

 private:
  int shapes_ = 0;
};

}  // namespace game
