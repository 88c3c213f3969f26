/*
 * Flies a launched projectile until it hits something or its flight time runs out, then leaves it
 * stuck where it struck. launch sets the speed and the start of the path, update sweeps each
 * frame's movement for a hit, and stick fixes the projectile to the target and passes on the
 * damage. PickUpItem later turns a projectile at rest back into one round of reserve ammo. The
 * flying flag decides which of these apply.
 */
#include "shooter/Projectile.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Ballistics.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace shooter {

using engine::Vec3;

namespace {
// Below this speed the direction is too uncertain to face along, so the old rotation stays.
constexpr float kFacingSpeed = 0.01f;
}

void Projectile::reflect(engine::TypeBuilder<Projectile>& t) {
  t.field("damage", &Projectile::damage);
  t.field("length", &Projectile::length);
  t.field("stickDepth", &Projectile::stickDepth);
  t.field("flightSeconds", &Projectile::flightSeconds);
  t.field("stuckSeconds", &Projectile::stuckSeconds);
  t.field("weaponNumber", &Projectile::weaponNumber);
  t.state("windDirection", &Projectile::windDirection);
  t.state("windStrength", &Projectile::windStrength);
  t.state("hasWind", &Projectile::hasWind);
  t.state("flying", &Projectile::flying);
  t.state("stuck", &Projectile::stuck);
  t.state("falling", &Projectile::falling);
  t.op("PickUpItem", &Projectile::PickUpItem);
}

void Projectile::awake() { body_ = getComponent<engine::Rigidbody>(); }

void Projectile::launch(Vec3 velocity, engine::GameObject* shooter, float shotDamage, int fromWeapon) {
  damage = shotDamage;
  weaponNumber = fromWeapon;
  shooter_.reset(shooter);
  flying = true;
  flown_ = 0;
  // The first sweep in update starts here, so anything between the launch point and the next
  // position is still tested.
  lastPosition_ = transform().position();
  if (glm::length(velocity) > kFacingSpeed) transform().setRotation(engine::lookRotation(velocity));
  if (body_) {
    body_->isKinematic = false;
    body_->setVelocity(velocity);
  }
}

void Projectile::SetWind(Vec3 direction, float strength) {
  windDirection = direction;
  windStrength = strength;
  hasWind = true;
}

void Projectile::update() {
  if (!flying) return;
  const float dt = static_cast<float>(engine().deltaTime());
  const Vec3 position = transform().position();
  const Vec3 travelled = position - lastPosition_;
  const float distance = glm::length(travelled);
  if (distance > 1e-5f) {
    const Vec3 direction = travelled / distance;
    // Casting from the last position keeps a fast projectile from skipping a thin target between
    // frames. Half the length is added because the position is the middle: moving 2 with length
    // 0.8 casts 2.4, up to the tip.
    if (auto hit = castShot(engine(), lastPosition_, direction, distance + length * 0.5f, shooter_.get())) {
      if (!belongsTo(hit->gameObject(), &gameObject())) {
        stick(*hit, direction);
        return;
      }
    }
  }
  // Wind shifts the position and leaves the velocity alone, so the drift does not speed up and the
  // facing below ignores it.
  if (hasWind) transform().setPosition(position + windDirection * windStrength * dt);
  if (body_) {
    const Vec3 velocity = body_->velocity();
    if (glm::length(velocity) > kFacingSpeed) transform().setRotation(engine::lookRotation(velocity));
  }
  lastPosition_ = transform().position();
  flown_ += dt;
  if (flown_ > flightSeconds) {
    flying = false;
    engine().destroy(gameObject());
  }
}

void Projectile::stick(const engine::RaycastHit& hit, Vec3 direction) {
  flying = false;
  stuck = true;
  if (body_) {
    body_->setVelocity({0, 0, 0});
    body_->isKinematic = true;
  }
  engine::Transform& t = transform();
  // Puts the tip stickDepth beyond the surface: with length 0.8 and depth 0.1 the middle sits 0.3
  // before the hit point and the tip 0.1 past it.
  t.setPositionAndRotation(hit.point - direction * (length * 0.5f - stickDepth), engine::lookRotation(direction));
  t.setParent(&hit.gameObject().transform(), true);
  gameObject().setTag("Usable");
  Shot shot;
  shot.damage = damage;
  shot.force = 0.5f;
  shot.attacker = shooter_.get();
  shot.leaveDecal = false;
  applyHit(engine(), hit, direction, shot);
  // With zero or less, no removal is scheduled here.
  if (stuckSeconds > 0) engine().destroy(gameObject(), stuckSeconds);
}

void Projectile::PickUpItem() {
  if (flying) return;
  FPSPlayer* player = NPCRegistry::of(engine()).player();
  PlayerWeapons* inventory = player ? player->inventory() : nullptr;
  WeaponBehaviour* weapon = inventory ? inventory->weaponAt(inventory->slotOfWeaponNumber(weaponNumber)) : nullptr;
  // A full reserve leaves the projectile in the world, so it is not used up for nothing.
  if (!weapon || !weapon->haveWeapon || weapon->ammo >= weapon->maxAmmo) return;
  weapon->ammo = std::min(weapon->ammo + 1, weapon->maxAmmo);
  engine().destroy(gameObject());
}

TORVANE_DEFINE_TYPE(Projectile)

}  // namespace shooter
