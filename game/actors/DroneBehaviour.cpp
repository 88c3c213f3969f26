#include "actors/DroneBehaviour.h"

#include <cmath>

#include "engine/Engine.h"

namespace torvane {

// Where a Waypoint drone would go is recorded (50 m along world Z) but nothing moves it there.
void DroneBehaviour::start() {
  initialPosition = transform().position();
  finalPosition = initialPosition + engine::Vec3(0, 0, 50);
}

void DroneBehaviour::update() {
  const float dt = static_cast<float>(engine().deltaTime());
  switch (movement) {
    case Movement::Oscillate: {
      // The phase follows the game clock, not the drone's start.
      const float swing = static_cast<float>(std::sin(engine().time())) * oscillateSpeed * dt;
      transform().setPosition(transform().position() + oscillateDirection * swing);
      break;
    }
    case Movement::RotateAround:
      transform().rotateAround(rotateCenter->position(), -transform().up(), rotateSpeed * 0.5f * 10 * dt);
      break;
    case Movement::Waypoint: break;
  }
}

void DroneBehaviour::reflect(engine::TypeBuilder<DroneBehaviour>& t) {
  t.field("movement", &DroneBehaviour::movement);
  t.field("oscillateSpeed", &DroneBehaviour::oscillateSpeed);
  t.field("oscillateDirection", &DroneBehaviour::oscillateDirection);
  t.field("rotateSpeed", &DroneBehaviour::rotateSpeed);
  t.field("rotateCenter", &DroneBehaviour::rotateCenter);
  t.field("waypoint", &DroneBehaviour::waypoint);
  t.state("initialPosition", &DroneBehaviour::initialPosition);
  t.state("finalPosition", &DroneBehaviour::finalPosition);
}

TORVANE_DEFINE_TYPE(DroneBehaviour)

}  // namespace torvane
