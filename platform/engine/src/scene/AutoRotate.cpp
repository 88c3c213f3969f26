/*
 * Turns its object about a chosen axis at a steady rate, independent of frame rate.
 */
#include "engine/scene/AutoRotate.h"

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(AutoRotate)

void AutoRotate::reflect(TypeBuilder<AutoRotate>& t) {
  t.field("axis", &AutoRotate::axis).field("degreesPerSecond", &AutoRotate::degreesPerSecond);
}

void AutoRotate::update() {
  if (glm::length(axis) < 1e-6f) return;
  const float degrees = degreesPerSecond * static_cast<float>(engine().deltaTime());
  Transform& t = transform();
  // Multiplying on the right uses the object's own axis; 90 degrees per second over 0.02 seconds
  // adds 1.8 degrees.
  t.setLocalRotation(t.localRotation() * angleAxis(degrees, glm::normalize(axis)));
}

}  // namespace engine
