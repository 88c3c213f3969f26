#pragma once
// Plays a person's model by what its brain does: "Death" (held) once dead, "Action" (aiming) while
// attacking, "Run" or "Walk" by the navigation agent's speed, "Idle" standing. For NPCs that have
// no animator of their own; sits on the model's object below the NPC.
#include "engine/Component.h"

namespace shooter {

class NPCModelMotion : public engine::Behaviour {
  TORVANE_COMPONENT(NPCModelMotion, engine::Behaviour)
 public:
  float runAbove = 2.8f;   // metres per second: faster than this is a run
  float walkAbove = 0.2f;  // slower than this is standing

  static void reflect(engine::TypeBuilder<NPCModelMotion>& t);

  void update() override;
  // Whether the model lays itself down on death (it has a "Death" clip), so that nothing else
  // needs to topple the body.
  bool playsOwnFall() const;
};

}  // namespace shooter
