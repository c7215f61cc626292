/*
 * Setup turns the amplitudes into absolute limits around the start position, and a delayed routine
 * sets the first velocity. Check then compares the pivot with the limits every physics step and
 * reverses the direction when one is reached. hasStarted keeps Check idle until the delay is over.
 */
#include "game/level/straight_move.hpp"

#include "engine/core/transform.hpp"

namespace game {

void straightMove::Describe(engine::TypeBuilder<straightMove>& t) {
  DescribeMover(t);
  t.Field("delayStartTime", &straightMove::delayStartTime)
      .Field("canMove", &straightMove::canMove)
      .Field("hasStarted", &straightMove::hasStarted)
      .Field("maxAmplitude", &straightMove::maxAmplitude)
      .Field("minAmplitude", &straightMove::minAmplitude)
      .Field("size", &straightMove::size)
      .Field("max", &straightMove::max)
      .Field("min", &straightMove::min)
      .Field("myPivotPos", &straightMove::myPivotPos);
}

float straightMove::AxisPosition() const {
  engine::Vector3 p = transform()->position();
  return IsVertical() ? p.y : p.x;
}

void straightMove::Setup() {
  if (!canMove) return;
  float p = AxisPosition();
  if (IsVertical()) {
    // Size draws each limit inwards so that the edge, not the pivot, meets the amplitude: start 2,
    // maxAmplitude 3 and size.y 0.5 give max 4.5.
    max = p + maxAmplitude - size.y;
    min = p + minAmplitude + size.w;
  } else {
    max = p + maxAmplitude - size.z;
    min = p + minAmplitude + size.x;
  }
  StartRoutine(IEStartMove(delayStartTime));
}

engine::Routine straightMove::IEStartMove(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (engine::Rigidbody2D* body = myRig2D.get()) body->SetVelocity(moveDirection * moveSpeed);
  hasStarted = true;
}

void straightMove::Check() {
  if (!hasStarted) return;
  float p = AxisPosition();
  if (p >= max || p <= min) {
    RevertDirection();
    if (engine::Rigidbody2D* body = myRig2D.get()) body->SetVelocity(moveDirection * moveSpeed);
  }
}

}  // namespace game
