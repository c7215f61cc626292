#pragma once
// A level as the editor holds it: the level scene itself, in the form of the shipped
// level scenes (the common set-up, then one prefab instance per element with the
// overrides a level sets). Every edit the editor makes is one of the operations here,
// each changing that scene text in place; elements are known by their object name, which
// is also what links (key to door, in-gate to out-gate) refer to.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "game/editor/editor_palette.hpp"
#include "game/level/door_type.hpp"
#include "game/level/gravity_direction.hpp"

namespace game {

// Where an element lies: its pivot, turn (degrees), size and the centre of that size
// from the pivot in its own turned frame (a door's hinge sits at its end).
struct ElementShape {
  engine::Vector2 position;
  float rotation = 0;
  engine::Vector2 size;
  engine::Vector2 offset;
  // Whether a world point lies on it, with a margin around it.
  bool Contains(engine::Vector2 p, float margin = 0) const;
};

// The fields a level sets on a mover.
struct MoverPath {
  float minAmplitude = -1.5f;
  float maxAmplitude = 1.5f;
  float speed = 1;
  float delay = 0;
};

class LevelDocument {
 public:
  // The common set-up (level objects, playing screen, side walls) with one ball and one
  // goal.
  static LevelDocument NewLevel();
  // A level scene; nothing when it lacks the common set-up the editor keeps.
  static std::optional<LevelDocument> FromScene(const engine::Json& scene,
                                                std::string* error = nullptr);

  const engine::Json& scene() const { return scene_; }

  // ---- elements -------------------------------------------------------------------
  // The names of the placed elements, in scene order.
  std::vector<std::string> Elements() const;
  bool Has(const std::string& name) const { return Find(name) != nullptr; }
  const engine::Json* Find(const std::string& name) const;
  std::string PrefabOf(const std::string& name) const;
  // Its palette kind; variant: which of the kind's prefabs, paired: an out-gate.
  const PaletteKind* KindOf(const std::string& name, int* variant = nullptr,
                            bool* paired = nullptr) const;
  ElementShape ShapeOf(const std::string& name) const;
  // The topmost element at a world point (the last placed wins), or "".
  std::string ElementAt(engine::Vector2 p, float margin = 0) const;

  // Places a new element of the kind; a gate kind places its out-gate beside it, linked.
  // Returns the new element's name, "" for an unknown kind.
  std::string Place(const std::string& kindId, engine::Vector2 at);
  bool Move(const std::string& name, engine::Vector2 at);
  bool Rotate(const std::string& name, float degrees);
  // Fixed-size kinds keep their size; a bar keeps its thickness.
  bool Resize(const std::string& name, engine::Vector2 size);
  // A copy beside it (links to other elements kept); returns its name.
  std::string Duplicate(const std::string& name);
  // Removes it and every link to it.
  bool Delete(const std::string& name);
  // Swaps the prefab for another variant of its kind (a gate swaps its partner too).
  bool SetVariant(const std::string& name, int variant);

  // ---- fields a level sets --------------------------------------------------------
  DoorType DoorTypeOf(const std::string& door) const;
  bool SetDoorType(const std::string& door, DoorType type);
  // A door's length when closed (its size) and at the start of the level: a door that
  // starts shorter is folded and grows when a key closes it, along a faint guide line of
  // its closed length.
  float DoorLengthOf(const std::string& door) const;
  float DoorStartLengthOf(const std::string& door) const;
  bool SetDoorStartLength(const std::string& door, float length);
  std::vector<std::string> DoorsOf(const std::string& key) const;
  // Links a key to a door, or unlinks them. A new link opens the door, or closes it when
  // the door starts folded.
  bool ToggleKeyDoor(const std::string& key, const std::string& door);
  // Whether the key closes this door of its own (it opens it otherwise).
  bool KeyClosesDoor(const std::string& key, const std::string& door) const;
  bool SetKeyClosesDoor(const std::string& key, const std::string& door, bool closes);
  // Whether the key answers strokes rather than the ball.
  bool KeyTakesStrokes(const std::string& key) const;
  bool SetKeyTakesStrokes(const std::string& key, bool strokes);
  std::string OutGateOf(const std::string& inGate) const;
  bool LinkGate(const std::string& inGate, const std::string& outGate);
  MoverPath PathOf(const std::string& mover) const;
  bool SetPath(const std::string& mover, const MoverPath& path);
  float SpinSpeedOf(const std::string& spinner) const;
  bool SetSpinSpeed(const std::string& spinner, float degreesPerSecond);
  bool JammedOf(const std::string& spinner) const;
  bool SetJammed(const std::string& spinner, bool jammed);

  // ---- the level ------------------------------------------------------------------
  int countdownSeconds() const;
  bool SetCountdownSeconds(int seconds);
  // Seconds left needed for two and for three stars.
  std::vector<int> starLevels() const;
  bool SetStarLevels(int twoStars, int threeStars);
  int ballsNeeded() const;
  bool SetBallsNeeded(int balls);
  bool holdUntilFirstStroke() const;
  bool SetHoldUntilFirstStroke(bool hold);
  GravityDirection gravity() const;
  bool SetGravity(GravityDirection direction);

 private:
  engine::Json* FindMutable(const std::string& name);
  engine::Json* SetupObject(const std::string& prefab);
  std::string FreeName(const std::string& base) const;
  // The component entry of this type among the node's overrides, added when missing.
  static engine::Json& ComponentOf(engine::Json& node, const std::string& type);
  static const engine::Json* ComponentField(const engine::Json& node, const std::string& type,
                                            const std::string& field);
  engine::Json& TimerOverride();
  // Adds the guide line of a folded door, or takes it away from one that starts closed.
  void SyncDoorGuide(engine::Json& door);

  engine::Json scene_;
};

}  // namespace game
