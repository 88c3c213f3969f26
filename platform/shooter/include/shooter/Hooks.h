#pragma once
// The hook table: the one place where the game hears of what the framework does and where the
// framework reaches the game's own components. One per engine (`Hooks::of(engine)`); the game fills
// it in when its scene is created. The table outlives scene loads, so a handler should reach the
// game through a Ref or the game's own instance pointer, never through a raw pointer it captured.
//
// Two kinds of entries:
//  - events (shot fired, bullet camera, deaths, low health, pickups, use button, hit direction):
//    empty by default, nothing happens until the game sets them;
//  - calls into game components (civilian, vehicle and range-target hits, ricochet surfaces, the
//    pickup request, the dropped weapon's timer, the wind of a weapon): defaults call the
//    component's operation or read its field by name through the reflection registry, and the game
//    may replace any of them. `civilianHit` and `enemyHealthChanged` carry two arguments, which a
//    registered operation cannot take: they are empty until the game sets them.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"

namespace shooter {

class BulletCamera;
class FPSPlayer;
class PlayerWeapons;
class WeaponBehaviour;

// What the use button shows for a usable item: its sprite (none: the button's default) and whether
// the player already carries the weapon it stands for.
struct UseItemInfo {
  std::shared_ptr<const engine::Sprite> sprite;
  bool owned = false;
};

// A wind that drifts projectiles: a direction (its length scales the drift) and a strength.
struct Wind {
  engine::Vec3 direction{0, 0, 0};
  float strength = 0;
};

class Hooks {
 public:
  explicit Hooks(engine::Engine& engine);
  static Hooks& of(engine::Engine& engine);

  // ---- events --------------------------------------------------------------------------------
  // A weapon's fire action ran to its end: after a shot, after a dry pull, or when it turned into
  // a reload. `reserve` is the weapon's reserve ammunition at that moment.
  std::function<void(WeaponBehaviour& weapon, int reserve)> fireActionEnded;
  // A projectile weapon (bow, grenade) launched its projectile.
  std::function<void(WeaponBehaviour& weapon, int reserve)> projectileLaunched;
  // The bullet camera starts and stops following a shot. The framework leaves the time scale alone.
  std::function<void(BulletCamera& camera)> bulletCameraStarted;
  std::function<void(BulletCamera& camera)> bulletCameraEnded;
  // An NPC died; `headHit` tells whether the killing hit was on its head.
  std::function<void(engine::GameObject& character, bool headHit)> characterDied;
  std::function<void(FPSPlayer& player)> playerDied;
  // The player's health fell to the low-health level (with the player's low-health clip), and rose
  // above it again.
  std::function<void(FPSPlayer& player, std::shared_ptr<const engine::AudioClip> lowHealthClip)> lowHealth;
  std::function<void(FPSPlayer& player)> healthRecovered;
  // A health item was picked up (read its name from the object).
  std::function<void(engine::GameObject& pickup)> healthPickedUp;
  // The use button is offered for a usable item, and withdrawn.
  std::function<void(engine::GameObject& item, const UseItemInfo& info)> useButtonShown;
  std::function<void()> useButtonHidden;
  // The player took damage from an attacker whose object still exists: 1 front, 2 back, 3 right,
  // 4 left (see HitDirection.h).
  std::function<void(int dir)> playerHitDirection;

  // ---- calls into game components -------------------------------------------------------------
  // A player's shot hit an object tagged "Civilian" (damage, "Player"); a blast reached one with a
  // clear line (1000, "Enemy").
  std::function<void(engine::GameObject& civilian, int damage, const std::string& attackerTag)> civilianHit;
  // A blast reached an object tagged "Vehicle" with a clear line. Default: its `Damage(int)`.
  std::function<void(engine::GameObject& vehicle, int damage)> vehicleHit;
  // A shot hit an object that is none of the framework's own targets. Default: the `Damage()` of
  // the object or, for a target built of parts, of the nearest parent that has one. Answers
  // whether something took the hit.
  std::function<bool(engine::GameObject& object)> rangeTargetHit;
  // An NPC's shot hit a collider tagged "Ricochet", after the shot's damage. Default: `Ricochet()`.
  std::function<void(engine::GameObject& surface)> ricochet;
  // An NPC was hit: its hit points after the hit and its maximum.
  std::function<void(engine::GameObject& npc, float health, float maxHealth)> enemyHealthChanged;
  // The player used a usable item. Default: its `PickUpItem()`.
  std::function<void(engine::GameObject& item)> pickUpRequested;
  // A weapon dropped by a dying NPC should go after `waitSeconds`. Default: its
  // `DestroyWeapon(float)`, else the object is destroyed after the wait.
  std::function<void(engine::GameObject& droppedWeapon, float waitSeconds)> droppedWeaponExpires;
  // The use button's picture for an item. Default: the item's `weaponPickupImage` sprite field, and
  // owned when the inventory carries the weapon named by its `weaponNumber` field.
  std::function<UseItemInfo(engine::GameObject& item, PlayerWeapons* inventory)> usableItemInfo;
  // The wind held by a weapon object. Default: the `windDirection` (3D vector) and `force` (float)
  // fields of the component on it that has a `windDirection`; none without them.
  std::function<std::optional<Wind>(engine::GameObject& weapon)> readWind;
  // Writes a wind direction into the weapon's wind holder. Default: its `windDirection` field.
  // Answers whether the weapon has one.
  std::function<bool(engine::GameObject& weapon, engine::Vec3 direction)> writeWind;

  // Puts every entry back to its default.
  void reset();

 private:
  struct Blank {};
  explicit Hooks(Blank) {}
};

}  // namespace shooter
