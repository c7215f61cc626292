#pragma once
// What the editor shows of the level: each element built from its own prefab with the
// level's overrides, so it looks as it will in play, but still: only its drawing is kept
// (sprites and guides), nothing that moves, collides or listens. The selection gets a
// frame and two handles, one to turn it and one to resize it.
#include <map>
#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "game/editor/level_document.hpp"

namespace game {

class LevelView {
 public:
  LevelView() = default;
  ~LevelView();
  LevelView(const LevelView&) = delete;
  LevelView& operator=(const LevelView&) = delete;

  // Builds what changed since the last call and removes what went.
  void Sync(const LevelDocument& doc);
  // Shows the frame and handles around this element (none: hidden). A fixed-size kind
  // gets no resize handle.
  void ShowSelection(const LevelDocument& doc, const std::string& name);
  // Elements shown (for tests and the benchmark).
  size_t shown() const { return built_.size(); }

  // Where the handles of an element sit, in world units.
  static engine::Vector2 RotateHandle(const ElementShape& shape);
  static engine::Vector2 ResizeHandle(const ElementShape& shape, ElementSizing sizing);
  static constexpr float kHandleRadius = 0.3f;
  // The element's node without its links, which name objects of the whole level: it
  // builds on its own.
  static engine::Json Unlinked(const engine::Json& node);

 private:
  struct Built {
    engine::Json node;
    engine::Ref<engine::SceneObject> object;
  };
  engine::SceneObject* Root();
  engine::SceneObject* Build(const engine::Json& node);
  void ClearSelection();

  engine::Ref<engine::SceneObject> root_, holder_;
  engine::Ref<engine::SceneObject> frame_, rotate_, resize_;
  std::map<std::string, Built> built_;
};

}  // namespace game
