/*
 * Gives an object hit points and blows it up when they run out, when Detonate() is called, or some
 * time after the player or an NPC body part touches it. These paths all end in Detonate(), where
 * the exploded flag lets the blast happen once. damageLater() gathers damage and passes it on to
 * ApplyDamage() after a delay.
 */
#include "shooter/ExplosiveObject.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBodyPart.h"

namespace shooter {

void ExplosiveObject::reflect(engine::TypeBuilder<ExplosiveObject>& t) {
  t.field("hitPoints", &ExplosiveObject::hitPoints, engine::FieldUse::Both);
  t.field("blast", &ExplosiveObject::blast);
  t.field("centerOffset", &ExplosiveObject::centerOffset);
  t.field("effect", &ExplosiveObject::effect);
  t.field("effectSeconds", &ExplosiveObject::effectSeconds);
  t.field("explosionSound", &ExplosiveObject::explosionSound);
  t.field("goesOffOnTouch", &ExplosiveObject::goesOffOnTouch);
  t.field("touchDelay", &ExplosiveObject::touchDelay);
  t.state("exploded", &ExplosiveObject::exploded);
  t.op("ApplyDamage", &ExplosiveObject::ApplyDamage);
  t.op("Detonate", &ExplosiveObject::Detonate);
  t.op("TakePendingDamage", &ExplosiveObject::takePendingDamage);
}

engine::Vec3 ExplosiveObject::centre() const { return transform().transformPoint(centerOffset); }

void ExplosiveObject::ApplyDamage(float amount) {
  if (exploded || amount <= 0) return;
  hitPoints -= amount;
  if (hitPoints <= 0) Detonate();
}

void ExplosiveObject::Detonate() {
  if (exploded) return;
  // Set before the blast, so that damage the blast deals back to this object is ignored by
  // ApplyDamage() and cannot set it off again.
  exploded = true;
  // Drops a touch fuse or delayed damage that is still waiting, as the object is about to go.
  cancelInvoke();
  detonate(engine(), centre(), blast, BlastLooks{effect, effectSeconds, explosionSound}, &gameObject());
  engine().destroy(gameObject());
}

void ExplosiveObject::damageLater(float amount, float seconds) {
  pendingDamage_ += amount;
  if (!isInvoking(&ExplosiveObject::takePendingDamage)) invoke(&ExplosiveObject::takePendingDamage, seconds);
}

void ExplosiveObject::takePendingDamage() {
  const float amount = pendingDamage_;
  pendingDamage_ = 0;
  ApplyDamage(amount);
}

void ExplosiveObject::onTriggerEnter(engine::Collider& other) {
  if (!goesOffOnTouch || exploded) return;
  engine::GameObject& object = other.gameObject();
  if (!object.getComponentInParent<FPSPlayer>() && !object.getComponent<NPCBodyPart>()) return;
  // Cleared at the first touch, so that further colliders entering during touchDelay do not
  // schedule more detonations.
  goesOffOnTouch = false;
  invoke(&ExplosiveObject::Detonate, touchDelay);
}

TORVANE_DEFINE_TYPE(ExplosiveObject)

}  // namespace shooter
