#pragma once
// One hittable part of an NPC's body (a collider on a child of the NPC): which part it is, and the
// NPC's brain it belongs to.
#include "engine/Component.h"

namespace shooter {

class NPCBrain;
class NPCDamage;

enum class BodyPart { Head, Torso, Limb };

class NPCBodyPart : public engine::Behaviour {
  TORVANE_COMPONENT(NPCBodyPart, engine::Behaviour)
 public:
  BodyPart part = BodyPart::Torso;
  engine::Ref<NPCBrain> brain;  // none: the brain in the object's parents

  static void reflect(engine::TypeBuilder<NPCBodyPart>& t);

  NPCBrain* owner() const;
  // The damage component on the brain's object.
  NPCDamage* damage() const;
};

}  // namespace shooter

TORVANE_ENUM(shooter::BodyPart, {shooter::BodyPart::Head, "Head"}, {shooter::BodyPart::Torso, "Torso"},
             {shooter::BodyPart::Limb, "Limb"})
