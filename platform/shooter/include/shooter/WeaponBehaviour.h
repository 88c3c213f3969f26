#pragma once
// One weapon of the player, on its own object below the weapon holder: identity and inventory
// flags, ammunition, and how it fires.
//
// Ammunition: `bulletsLeft` rounds are in the clip (or the bow's nocked arrow, the grenade in
// hand) and `ammo` in reserve. Each pull of the trigger is one fire action: a shot (or a swing, a
// launch), or a reload when the clip is empty, or a dry click with nothing left; at its end
// `Hooks::fireActionEnded` is told the reserve.
//
// Fire modes: SemiAuto (one shot per press), Automatic (while held), Melee (a swing that lands
// after `meleeSwingDelay`), Projectile (an arrow or the like from `projectile`), Thrown (a grenade
// from `projectile`). Shots are rays from the camera with `pellets` rays per shot, each spread
// within `hipSpread` degrees (`aimSpread` while aiming). A weapon with `useBulletCamera` lets the
// bullet camera follow a shot that will hit an NPC at least `bulletCameraMinDistance` away; that hit
// lands when the followed bullet arrives.
#include <memory>

#include "engine/Component.h"

namespace engine {
class ParticleSystem;
struct RaycastHit;
}

namespace shooter {

class WindHolder;

class FPSPlayer;
class PlayerWeapons;

enum class FireMode { SemiAuto, Automatic, Melee, Projectile, Thrown };

class WeaponBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(WeaponBehaviour, engine::Behaviour)
 public:
  // ---- identity and inventory flags --------------------------------------------------------
  int weaponNumber = 0;
  bool haveWeapon = false;        // carried
  bool droppable = true;
  bool addsToTotalWeaps = true;   // counts toward the inventory's maximum
  bool dropWillDupe = false;      // dropping it would leave a second copy in the level
  // ---- ammunition ---------------------------------------------------------------------------
  int ammo = 60;          // reserve
  int maxAmmo = 120;
  int bulletsPerClip = 12;
  int bulletsLeft = 12;   // in the clip
  bool autoReload = true;
  float reloadSeconds = 1.5f;
  // ---- firing -------------------------------------------------------------------------------
  FireMode fireMode = FireMode::SemiAuto;
  float damage = 25;
  float range = 150;
  float fireInterval = 0.25f;  // seconds between fire actions
  int pellets = 1;
  float hipSpread = 2;   // degrees
  float aimSpread = 0.5f;
  float force = 2;       // impulse on a loose body hit
  float recoil = 1.5f;   // degrees the view kicks up per shot
  float meleeSwingDelay = 0;  // non-zero for melee weapons
  float meleeReach = 2;
  float drawSeconds = 0.4f;   // lowering and raising together
  // ---- aiming -------------------------------------------------------------------------------
  bool canAim = true;
  float aimFov = 45;
  bool scoped = false;
  bool useBulletCamera = false;
  float bulletCameraMinDistance = 20;
  // ---- projectiles and drops ----------------------------------------------------------------
  std::shared_ptr<const engine::Template> projectile;
  float projectileSpeed = 40;
  std::shared_ptr<const engine::Template> pickupTemplate;  // left in the level when dropped
  // ---- looks and sounds ---------------------------------------------------------------------
  engine::Ref<engine::ParticleSystem> muzzleFlash;
  std::shared_ptr<const engine::AudioClip> fireSound;
  std::shared_ptr<const engine::AudioClip> reloadSound;
  std::shared_ptr<const engine::AudioClip> emptySound;
  // ---- state --------------------------------------------------------------------------------
  bool reloading = false;
  bool aiming = false;
  int shotsFired = 0;

  static void reflect(engine::TypeBuilder<WeaponBehaviour>& t);

  // One pull of the trigger: answers whether it fired (shot, swung, launched).
  bool PullTrigger();
  // Starts a reload; false when there is nothing to reload or it is under way.
  bool Reload();
  void SetAiming(bool on);
  bool isMelee() const { return fireMode == FireMode::Melee || meleeSwingDelay > 0; }
  bool readyToFire() const;
  PlayerWeapons* inventory() const { return inventory_.get(); }
  FPSPlayer* player() const;
  // The wind holder on this weapon's object, if any (Receivers.h).
  WindHolder* windHolder() const;

  void awake() override;
  void onDisable() override;

 private:
  void reloadOp() { Reload(); }
  bool pullTriggerOp() { return PullTrigger(); }
  engine::Routine reloadRoutine();
  engine::Routine swingRoutine();
  void fireRays();
  bool followWithBulletCamera(engine::Vec3 origin, engine::Vec3 direction, const engine::RaycastHit& hit);
  void launchProjectile();
  void throwProjectile();
  void endFireAction();
  void showShot();

  engine::Ref<PlayerWeapons> inventory_;
  double nextFire_ = 0;
};

}  // namespace shooter

TORVANE_ENUM(shooter::FireMode, {shooter::FireMode::SemiAuto, "SemiAuto"}, {shooter::FireMode::Automatic, "Automatic"},
             {shooter::FireMode::Melee, "Melee"}, {shooter::FireMode::Projectile, "Projectile"},
             {shooter::FireMode::Thrown, "Thrown"})
