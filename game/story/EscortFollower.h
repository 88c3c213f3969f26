#pragma once
// A freed hostage (or anyone the player leads out) keeps close to the player: while the player
// is further off than `keepDistance` it walks after the player over the navigation mesh, running
// once the gap passes `runDistance`, and stands when it has caught up. Its animation controller's
// "movementX" shows the gait (0 standing, 1 walking, 2 running), as for the scripted acts.
#include "engine/Component.h"

namespace engine {
class NavMeshAgent;
}

namespace torvane {

class EscortFollower : public engine::Behaviour {
  TORVANE_COMPONENT(EscortFollower, engine::Behaviour)
 public:
  float keepDistance = 2.5f;  // metres: closer than this it stands
  float runDistance = 6;      // metres: further than this it runs
  float walkSpeed = 1.8f;
  float runSpeed = 4.2f;
  float repathSeconds = 0.25f;  // how often it looks again where the player is

  void update() override;

  static void reflect(engine::TypeBuilder<EscortFollower>& t);

 private:
  float nextPath_ = 0;  // game time of the next look
};

}  // namespace torvane
