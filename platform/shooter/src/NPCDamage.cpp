#include "shooter/NPCDamage.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/NavMeshAgent.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Hooks.h"
#include "shooter/Receivers.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCModelMotion.h"
#include "shooter/PositionalAudio.h"

namespace shooter {

using engine::Vec3;

void NPCDamage::reflect(engine::TypeBuilder<NPCDamage>& t) {
  t.field("hitPoints", &NPCDamage::hitPoints, engine::FieldUse::Both);
  t.field("maxHitPoints", &NPCDamage::maxHitPoints);
  t.field("headMultiplier", &NPCDamage::headMultiplier);
  t.field("torsoMultiplier", &NPCDamage::torsoMultiplier);
  t.field("limbMultiplier", &NPCDamage::limbMultiplier);
  t.field("indicatorCameraAnchor", &NPCDamage::indicatorCameraAnchor);
  t.field("droppedWeapon", &NPCDamage::droppedWeapon);
  t.field("droppedWeaponSeconds", &NPCDamage::droppedWeaponSeconds);
  t.field("corpseSeconds", &NPCDamage::corpseSeconds);
  t.field("collapseImpulse", &NPCDamage::collapseImpulse);
  t.field("hideOnDeath", &NPCDamage::hideOnDeath);
  t.field("deathSound", &NPCDamage::deathSound);
  t.state("dead", &NPCDamage::dead);
  t.state("killedByHeadHit", &NPCDamage::killedByHeadHit);
  t.op("ApplyDamage", &NPCDamage::applyDamageOp);
}

float NPCDamage::multiplierFor(BodyPart part) const {
  switch (part) {
    case BodyPart::Head: return headMultiplier;
    case BodyPart::Limb: return limbMultiplier;
    case BodyPart::Torso: break;
  }
  return torsoMultiplier;
}

bool NPCDamage::ApplyDamage(float amount, BodyPart part, engine::GameObject* attacker, Vec3 direction) {
  if (dead) return false;
  hitPoints -= amount * multiplierFor(part);
  if (NPCBrain* brain = getComponent<NPCBrain>(); brain && attacker) brain->alert(*attacker);
  if (auto* display = getComponent<HealthDisplay>()) display->onHealthChanged(hitPoints, maxHitPoints);
  Hooks::of(engine()).enemyHealthChanged.emit(gameObject(), hitPoints, maxHitPoints);
  if (hitPoints > 0 || dead) return false;
  Die(part == BodyPart::Head, direction);
  return true;
}

void NPCDamage::Die(bool headHit, Vec3 direction) {
  if (dead) return;
  dead = true;
  killedByHeadHit = headHit;
  if (NPCBrain* brain = getComponent<NPCBrain>()) brain->stopForDeath();
  collapse(direction);
  for (const auto& shown : hideOnDeath)
    if (shown) shown->setActive(false);
  dropWeapon();
  playSoundAt(engine(), deathSound, transform().position());
  Hooks::of(engine()).characterDied.emit(gameObject(), headHit);
  if (corpseSeconds > 0) engine().destroy(gameObject(), corpseSeconds);
}

// The body falls once, by one owner: a model with a "Death" clip lays itself down where the NPC
// stands (the root stays upright, so toppling it too would sink the lying model into the ground);
// anything else is toppled under physics.
void NPCDamage::collapse(Vec3 direction) {
  if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
  const auto* motion = gameObject().getComponentInChildren<NPCModelMotion>();
  if (motion && motion->playsOwnFall()) {
    lieWhereFallen();
  } else {
    topple(direction);
  }
}

// The corpse stays where it fell, and its standing hit volumes go, so that shots and people pass
// where the lying model is not.
void NPCDamage::lieWhereFallen() {
  if (auto* body = getComponent<engine::Rigidbody>()) body->isKinematic = true;
  for (NPCBodyPart* part : gameObject().getComponentsInChildren<NPCBodyPart>())
    if (auto* volume = part->getComponent<engine::Collider>()) volume->setEnabled(false);
}

// A simple physical collapse: the root's body (kinematic while the NPC walked) is let go and
// toppled along the killing hit.
void NPCDamage::topple(Vec3 direction) {
  auto* body = getComponent<engine::Rigidbody>();
  if (!body) body = gameObject().addComponent<engine::Rigidbody>();
  body->isKinematic = false;
  body->freezeRotation = false;
  body->useGravity = true;
  Vec3 push = direction;
  push.y = 0;
  if (glm::length(push) < 1e-4f) push = -transform().forward();
  push = glm::normalize(push);
  // Pushed high on the body, so that it tips over rather than slides.
  body->AddForce(push * collapseImpulse, engine::ForceMode::VelocityChange);
  body->AddTorque(glm::cross(engine::axes::up, push) * collapseImpulse * 2.0f, engine::ForceMode::VelocityChange);
}

void NPCDamage::dropWeapon() {
  if (!droppedWeapon) return;
  const Vec3 at = transform().position() + transform().right() * 0.4f + engine::axes::up * 0.8f;
  engine::GameObject* pickup = engine().instantiate(*droppedWeapon, at, transform().rotation());
  if (!pickup) return;
  if (auto* item = pickup->getComponent<UsableItem>())
    item->expireAfter(droppedWeaponSeconds);
  else
    engine().destroy(*pickup, droppedWeaponSeconds);
}

TORVANE_DEFINE_TYPE(NPCDamage)

}  // namespace shooter
