/*
 * Ties a part of an NPC's body to the brain and the damage component it belongs to. owner()
 * prefers the assigned brain and falls back to the parents; damage() goes through that brain, so
 * both answers concern the same NPC.
 */
#include "shooter/NPCBodyPart.h"

#include "engine/Engine.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"

namespace shooter {

void NPCBodyPart::reflect(engine::TypeBuilder<NPCBodyPart>& t) {
  t.field("part", &NPCBodyPart::part);
  t.field("brain", &NPCBodyPart::brain);
}

NPCBrain* NPCBodyPart::owner() const {
  if (NPCBrain* b = brain.get()) return b;
  return gameObject().getComponentInParent<NPCBrain>();
}

NPCDamage* NPCBodyPart::damage() const {
  if (NPCBrain* b = owner()) return b->getComponent<NPCDamage>();
  // An object without a brain can still take damage through a component on a parent.
  return gameObject().getComponentInParent<NPCDamage>();
}

TORVANE_DEFINE_TYPE(NPCBodyPart)

}  // namespace shooter
