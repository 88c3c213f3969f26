/*
 * Adds a small step to the prop's position each frame, with its sign and size taken from the sine
 * of game time, and makes the player a child of the prop between trigger enter and exit.
 */
#include "props/Oscillation.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/world/Collider.h"

namespace torvane {

void Oscillation::update() {
  // The sine acts as a velocity, not as an offset. With speed 1 and a unit direction the prop
  // covers 2 units in the π seconds from time 0, then comes back the same way.
  const auto swing = static_cast<float>(std::sin(engine().time()) * engine().deltaTime());
  engine::Transform& t = transform();
  t.setPosition(t.position() + direction * (swing * speed));
}

void Oscillation::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("Player")) other.gameObject().transform().setParent(&transform());
}

// The player is let go wherever the platform is when the player steps off.
void Oscillation::onTriggerExit(engine::Collider& other) {
  if (other.gameObject().compareTag("Player")) other.gameObject().transform().setParent(nullptr);
}

void Oscillation::reflect(engine::TypeBuilder<Oscillation>& t) {
  t.field("direction", &Oscillation::direction).field("speed", &Oscillation::speed);
}

TORVANE_DEFINE_TYPE(Oscillation)

}  // namespace torvane
