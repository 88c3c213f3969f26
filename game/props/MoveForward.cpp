/*
 * Shifts the object by direction, speed and frame time; the direction is not normalised, so length
 * 2 at speed 5 gives 10 units per second.
 */
#include "props/MoveForward.h"

#include "engine/Engine.h"

namespace torvane {

void MoveForward::update() {
  if (engine().timeScale() < 1) return;
  transform().translate(direction * (speed * static_cast<float>(engine().deltaTime())));
}

void MoveForward::reflect(engine::TypeBuilder<MoveForward>& t) {
  t.field("direction", &MoveForward::direction).field("speed", &MoveForward::speed);
}

TORVANE_DEFINE_TYPE(MoveForward)

}  // namespace torvane
