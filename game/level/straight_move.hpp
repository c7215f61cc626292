#pragma once
// A mover that shuttles along one axis between two limits after a start delay. The
// limits are offsets from the start position, kept by the obstacle's edges (size).
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "game/level/move_stuff.hpp"

namespace game {

class straightMove : public MoveStuff {
  SCRIBBALL_TYPE(straightMove)

 public:
  static void Describe(engine::TypeBuilder<straightMove>& t);

  // Seconds of game time between creation and the start of motion.
  float delayStartTime = 0;
  // Only ever moves when true at creation.
  bool canMove = false;
  bool hasStarted = false;
  float maxAmplitude = 0;
  float minAmplitude = 0;
  // Extents from the pivot: x to the left edge, y to the top, z to the right, w to the
  // bottom.
  engine::Vector4 size;
  // The computed limits of the pivot coordinate on the axis.
  float max = 0;
  float min = 0;
  // Recorded by the editor guide; not used in play.
  engine::Vector3 myPivotPos;

  void Setup() override;
  void Check() override;

  // Vertical when the direction has a y component, else horizontal.
  bool IsVertical() const { return moveDirection.y != 0; }

 private:
  engine::Routine IEStartMove(float delay);
  void RevertDirection() { moveDirection = -moveDirection; }
  float AxisPosition() const;
};

}  // namespace game
