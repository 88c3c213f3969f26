/*
 * Scales the speed by the frame time to get this frame's step, then orbits the target or spins in
 * place. The default speed of 5 gives 50 degrees a second, a full turn in 7.2 seconds.
 */
#include "props/RotateAround.h"

#include "engine/Engine.h"

namespace torvane {

void RotateAround::update() {
  const float degrees = speed * 10 * static_cast<float>(engine().deltaTime());
  if (target)
    transform().rotateAround(target->transform().position(), engine::axes::up, degrees);
  else
    transform().rotate(engine::Vec3(0, degrees, 0));
}

void RotateAround::reflect(engine::TypeBuilder<RotateAround>& t) {
  t.field("target", &RotateAround::target).field("speed", &RotateAround::speed);
}

TORVANE_DEFINE_TYPE(RotateAround)

}  // namespace torvane
