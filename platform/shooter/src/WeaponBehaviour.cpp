/*
 * Runs one weapon from trigger pull to hit. PullTrigger checks readiness, spends a round and
 * branches by fire mode into rays, a launched projectile or a throw, while melee runs as a timed
 * swing that spends nothing. Rounds live in two places: bulletsLeft is the loaded clip and ammo
 * the reserve, and only the reload routine moves them from one to the other. The owning player is
 * reached through the inventory found in awake, and supplies the eye position and look direction
 * for each attack. Hooks tell the rest of the game when a fire action ends or a projectile leaves.
 */
#include "shooter/WeaponBehaviour.h"

#include "shooter/CombatEffects.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Ballistics.h"
#include "shooter/BulletCamera.h"
#include "shooter/CameraControl.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Grenade.h"
#include "shooter/Hooks.h"
#include "shooter/Receivers.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCDamage.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/PositionalAudio.h"
#include "shooter/Projectile.h"

namespace shooter {

using engine::GameObject;
using engine::Vec3;

namespace {
// Replaces fireInterval after a dry click, so the empty sound has its own pace while the trigger
// is held.
constexpr float kDryClickSeconds = 0.3f;
constexpr float kLaunchAhead = 0.6f;   // projectiles start this far in front of the eyes
constexpr float kThrowLift = 3.0f;     // grenades are lobbed: upward speed added to the throw
constexpr int kMuzzleParticles = 6;

// Looks for a body part on the hit object itself, and counts it only while the NPC it belongs to
// is alive.
bool hitsLiveNpc(const engine::RaycastHit& hit) {
  auto* part = hit.gameObject().getComponent<NPCBodyPart>();
  NPCDamage* damage = part ? part->damage() : nullptr;
  return damage && !damage->dead;
}
}  // namespace

void WeaponBehaviour::reflect(engine::TypeBuilder<WeaponBehaviour>& t) {
  t.field("weaponNumber", &WeaponBehaviour::weaponNumber);
  t.field("haveWeapon", &WeaponBehaviour::haveWeapon, engine::FieldUse::Both);
  t.field("droppable", &WeaponBehaviour::droppable);
  t.field("addsToTotalWeaps", &WeaponBehaviour::addsToTotalWeaps);
  t.field("dropWillDupe", &WeaponBehaviour::dropWillDupe);
  t.field("ammo", &WeaponBehaviour::ammo, engine::FieldUse::Both);
  t.field("maxAmmo", &WeaponBehaviour::maxAmmo);
  t.field("bulletsPerClip", &WeaponBehaviour::bulletsPerClip);
  t.field("bulletsLeft", &WeaponBehaviour::bulletsLeft, engine::FieldUse::Both);
  t.field("autoReload", &WeaponBehaviour::autoReload);
  t.field("reloadSeconds", &WeaponBehaviour::reloadSeconds);
  t.field("fireMode", &WeaponBehaviour::fireMode);
  t.field("damage", &WeaponBehaviour::damage);
  t.field("range", &WeaponBehaviour::range);
  t.field("fireInterval", &WeaponBehaviour::fireInterval);
  t.field("pellets", &WeaponBehaviour::pellets);
  t.field("hipSpread", &WeaponBehaviour::hipSpread);
  t.field("aimSpread", &WeaponBehaviour::aimSpread);
  t.field("force", &WeaponBehaviour::force);
  t.field("recoil", &WeaponBehaviour::recoil);
  t.field("meleeSwingDelay", &WeaponBehaviour::meleeSwingDelay);
  t.field("meleeReach", &WeaponBehaviour::meleeReach);
  t.field("drawSeconds", &WeaponBehaviour::drawSeconds);
  t.field("canAim", &WeaponBehaviour::canAim);
  t.field("aimFov", &WeaponBehaviour::aimFov);
  t.field("scoped", &WeaponBehaviour::scoped);
  t.field("useBulletCamera", &WeaponBehaviour::useBulletCamera);
  t.field("bulletCameraMinDistance", &WeaponBehaviour::bulletCameraMinDistance);
  t.field("projectile", &WeaponBehaviour::projectile);
  t.field("projectileSpeed", &WeaponBehaviour::projectileSpeed);
  t.field("pickupTemplate", &WeaponBehaviour::pickupTemplate);
  t.field("muzzleFlash", &WeaponBehaviour::muzzleFlash);
  t.field("fireSound", &WeaponBehaviour::fireSound);
  t.field("reloadSound", &WeaponBehaviour::reloadSound);
  t.field("emptySound", &WeaponBehaviour::emptySound);
  t.state("reloading", &WeaponBehaviour::reloading);
  t.state("aiming", &WeaponBehaviour::aiming);
  t.state("shotsFired", &WeaponBehaviour::shotsFired);
  t.op("PullTrigger", &WeaponBehaviour::pullTriggerOp);
  t.op("Reload", &WeaponBehaviour::reloadOp);
  t.op("SetAiming", &WeaponBehaviour::SetAiming);
}

void WeaponBehaviour::awake() { inventory_.reset(gameObject().getComponentInParent<PlayerWeapons>()); }

// Clearing the flag keeps the weapon from refusing to fire later if its reload was cut short. The
// reserve is untouched until the routine's wait is over, so a cut reload costs no rounds.
void WeaponBehaviour::onDisable() {
  reloading = false;
  if (aiming) SetAiming(false);
}

FPSPlayer* WeaponBehaviour::player() const { return inventory_ ? inventory_->player() : nullptr; }

// The inventory and player checks apply only when those exist; the weapon's own state and the fire
// interval count in either case.
bool WeaponBehaviour::readyToFire() const {
  if (!haveWeapon || reloading || !isActiveAndEnabled()) return false;
  if (inventory_ && inventory_->switching) return false;
  FPSPlayer* p = player();
  if (p && p->dead) return false;
  return engine().time() >= nextFire_;
}

// Returns true when a swing starts or a round is spent. On an empty clip the pull turns into a
// reload, or a click if that is refused, and returns false, though the end of the fire action is
// still reported.
bool WeaponBehaviour::PullTrigger() {
  if (!readyToFire()) return false;
  const double now = engine().time();
  // Set before the branches so that swings are spaced by the same interval as shots.
  nextFire_ = now + fireInterval;
  if (isMelee()) {
    startRoutine("Swing", swingRoutine());
    return true;
  }
  if (bulletsLeft <= 0) {
    if (!Reload()) {
      playSoundAt(engine(), emptySound, transform().position());
      nextFire_ = now + kDryClickSeconds;
    }
    endFireAction();
    return false;
  }
  --bulletsLeft;
  ++shotsFired;
  switch (fireMode) {
    case FireMode::Projectile: launchProjectile(); break;
    case FireMode::Thrown: throwProjectile(); break;
    default: fireRays(); break;
  }
  showShot();
  // Starts the reload with the last round instead of waiting for another pull. The hook below
  // still reports the old reserve, because the rounds move only after the reload time.
  if (bulletsLeft == 0 && autoReload) Reload();
  endFireAction();
  return true;
}

void WeaponBehaviour::endFireAction() {
  Hooks::of(engine()).fireActionEnded.emit(*this, ammo);
}

// Shared by shots and swings. Without a muzzleFlash the weapon's own transform places the muzzle
// effect, which swings and throws leave out.
void WeaponBehaviour::showShot() {
  playSoundAt(engine(), fireSound, transform().position());
  if (muzzleFlash) muzzleFlash->Emit(kMuzzleParticles);
  if (!isMelee() && fireMode != FireMode::Thrown) {
    const engine::Transform& at = muzzleFlash ? muzzleFlash->transform() : transform();
    muzzleEffect(engine(), at.position(), at.forward(), at.right(), fireMode != FireMode::Projectile);
  }
  FPSPlayer* p = player();
  if (CameraControl* c = p ? p->camera() : nullptr) c->kick(recoil);
}

// Returns true only if a reload began. A reload already running, a melee weapon, an empty reserve
// or a full clip all refuse it, and PullTrigger relies on that answer to choose the dry click.
bool WeaponBehaviour::Reload() {
  if (reloading || isMelee() || ammo <= 0 || bulletsLeft >= bulletsPerClip) return false;
  if (!isActiveAndEnabled()) return false;
  reloading = true;
  // Aiming ends here, which also takes the camera out of its zoom; nothing in the reload turns it
  // on again afterwards.
  if (aiming) SetAiming(false);
  playSoundAt(engine(), reloadSound, transform().position());
  startRoutine("Reload", reloadRoutine());
  return true;
}

engine::Routine WeaponBehaviour::reloadRoutine() {
  co_await engine::WaitForSeconds{reloadSeconds};
  // Worked out after the wait, so reserve rounds picked up meanwhile count. With a clip of 30, 12
  // loaded and 10 in reserve, min(18, 10) moves 10 and leaves 22 loaded and none in reserve.
  const int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
  bulletsLeft += moved;
  ammo -= moved;
  reloading = false;
}

void WeaponBehaviour::SetAiming(bool on) {
  // A request the weapon cannot meet becomes not aiming, and the zoom is then reset to 0 below.
  aiming = on && canAim && !isMelee() && fireMode != FireMode::Thrown;
  FPSPlayer* p = player();
  if (CameraControl* c = p ? p->camera() : nullptr) c->setZoom(aiming ? aimFov : 0, aiming && scoped);
}

engine::Routine WeaponBehaviour::swingRoutine() {
  // Counted at the start of the swing, since WeaponMotion plays the fire clip when this number
  // changes.
  ++shotsFired;
  showShot();
  co_await engine::WaitForSeconds{meleeSwingDelay};
  // The player may have died during the delay. Eye position and look direction are also read now,
  // so the blow lands where the player looks at this moment.
  if (FPSPlayer* p = player(); p && !p->dead) {
    if (auto hit = castShot(engine(), p->eyePosition(), p->lookDirection(), meleeReach, &p->gameObject())) {
      Shot shot;
      shot.damage = damage;
      shot.force = force;
      shot.melee = true;
      shot.attacker = &p->gameObject();
      shot.leaveDecal = false;
      applyHit(engine(), *hit, p->lookDirection(), shot);
    }
  }
  endFireAction();
}

void WeaponBehaviour::fireRays() {
  FPSPlayer* p = player();
  if (!p) return;
  const Vec3 origin = p->eyePosition();
  const Vec3 forward = p->lookDirection();
  const float spread = aiming ? aimSpread : hipSpread;
  Shot shot;
  shot.damage = damage;
  shot.force = force;
  shot.attacker = &p->gameObject();
  // Zero or fewer pellets still fire one ray. Each pellet gets its own spread direction and
  // carries the full damage, not a share of it.
  for (int i = 0; i < std::max(1, pellets); ++i) {
    const Vec3 direction = spreadDirection(engine(), forward, spread);
    auto hit = castShot(engine(), origin, direction, range, &p->gameObject());
    if (!hit) continue;
    // When the bullet camera accepts the shot, its callback applies the hit, so applying it here
    // too would count it twice.
    if (useBulletCamera && pellets <= 1 && followWithBulletCamera(origin, direction, *hit)) continue;
    applyHit(engine(), *hit, direction, shot);
  }
}

// The hit is held back until the followed bullet arrives; by then the collider may be gone, and
// the shot is lost with it.
bool WeaponBehaviour::followWithBulletCamera(Vec3 origin, Vec3 direction, const engine::RaycastHit& hit) {
  if (hit.distance < bulletCameraMinDistance || !hitsLiveNpc(hit)) return false;
  BulletCamera* camera = BulletCamera::find(engine());
  if (!camera || camera->busy()) return false;
  // Not checked for null, because fireRays has already returned if there is no player.
  FPSPlayer* p = player();
  engine::Ref<engine::Collider> target(hit.collider);
  engine::Ref<GameObject> shooter(&p->gameObject());
  engine::Engine* e = &engine();
  // Copied to locals so that the callback captures values. Naming the members inside it would
  // capture this, and the weapon might change or be gone before the bullet arrives.
  const float shotDamage = damage;
  const float shotForce = force;
  return camera->follow(origin + direction * kLaunchAhead, hit.point, [=] {
    if (!target) return;
    engine::RaycastHit landed = hit;
    landed.collider = target.get();
    Shot shot;
    shot.damage = shotDamage;
    shot.force = shotForce;
    shot.attacker = shooter.get();
    applyHit(*e, landed, direction, shot);
  });
}

void WeaponBehaviour::launchProjectile() {
  FPSPlayer* p = player();
  if (!p || !projectile) return;
  // Aimed and hip spread apply to launched projectiles just as they do to rays; thrown ones go
  // straight along the look direction.
  const Vec3 direction = spreadDirection(engine(), p->lookDirection(), aiming ? aimSpread : hipSpread);
  GameObject* launched =
      engine().instantiate(*projectile, p->eyePosition() + direction * kLaunchAhead, engine::lookRotation(direction));
  // Without a new object there is nothing to report, so the launch hook is skipped too.
  if (!launched) return;
  if (auto* arrow = launched->getComponent<Projectile>()) {
    arrow->launch(direction * projectileSpeed, &p->gameObject(), damage, weaponNumber);
    if (const WindHolder* holder = windHolder())
      if (const Wind wind = holder->wind(); wind.strength != 0) arrow->SetWind(wind.direction, wind.strength);
  }
  Hooks::of(engine()).projectileLaunched.emit(*this, ammo);
}

void WeaponBehaviour::throwProjectile() {
  FPSPlayer* p = player();
  if (!p || !projectile) return;
  const Vec3 direction = p->lookDirection();
  GameObject* thrown =
      engine().instantiate(*projectile, p->eyePosition() + direction * kLaunchAhead, engine::lookRotation(direction));
  if (!thrown) return;
  if (auto* grenade = thrown->getComponent<Grenade>()) grenade->arm();
  // A level throw at speed 12 leaves with 12 forward and 3 upward.
  if (auto* body = thrown->getComponent<engine::Rigidbody>())
    body->setVelocity(direction * projectileSpeed + engine::axes::up * kThrowLift);
  Hooks::of(engine()).projectileLaunched.emit(*this, ammo);
}

WindHolder* WeaponBehaviour::windHolder() const { return getComponent<WindHolder>(); }

TORVANE_DEFINE_TYPE(WeaponBehaviour)

}  // namespace shooter
