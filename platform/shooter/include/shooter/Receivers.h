#pragma once
// What the framework asks of the objects it hits and uses. The game's components implement these
// (a component class derives from engine::Behaviour and from the receiver); the framework finds
// them on the object concerned and calls them, then announces the hit on its signals (Hooks.h).
#include <memory>
#include <optional>
#include <string>

#include "engine/Assets.h"
#include "engine/Math.h"

namespace shooter {

// Something a player's shot can hit that is none of the framework's own (a range target): the
// first one on the object hit or on its nearest parent that has one takes the shot.
class ShotTarget {
 public:
  virtual ~ShotTarget() = default;
  virtual void onShot() = 0;
};

// On an object tagged "Vehicle": a blast with a clear line reached it.
class BlastTarget {
 public:
  virtual ~BlastTarget() = default;
  virtual void onBlast(int damage) = 0;
};

// On an object tagged "Civilian": a player's shot (damage, "Player") or a blast with a clear line
// (1000, "Enemy") reached it.
class CivilianTarget {
 public:
  virtual ~CivilianTarget() = default;
  virtual void onCivilianHit(int damage, const std::string& attackerTag) = 0;
};

// On a collider tagged "Ricochet": an NPC's shot hit it, after the shot's damage.
class RicochetSurface {
 public:
  virtual ~RicochetSurface() = default;
  virtual void onRicochet() = 0;
};

// On an NPC's object: its hit points after each hit, and its maximum.
class HealthDisplay {
 public:
  virtual ~HealthDisplay() = default;
  virtual void onHealthChanged(float health, float maxHealth) = 0;
};

// On an object tagged "Usable" (a weapon lying in the level).
class UsableItem {
 public:
  virtual ~UsableItem() = default;
  // The player used it.
  virtual void onUse() = 0;
  // What the use button shows for it; none: the button's own picture.
  virtual std::shared_ptr<const engine::Sprite> useButtonSprite() const { return nullptr; }
  // The weapon it stands for, by weapon number; the use button tells whether it is carried.
  virtual std::optional<int> offeredWeaponNumber() const { return std::nullopt; }
  // It was dropped by a dying NPC and should go after `seconds`. An item that is no UsableItem is
  // destroyed after the wait.
  virtual void expireAfter(float seconds) = 0;
};

// A wind that drifts projectiles: a direction (its length scales the drift) and a strength.
struct Wind {
  engine::Vec3 direction{0, 0, 0};
  float strength = 0;
};

// On a weapon object: the wind its projectiles take. The inventory's set-wind writes its direction.
class WindHolder {
 public:
  virtual ~WindHolder() = default;
  virtual Wind wind() const = 0;
  virtual void setWindDirection(engine::Vec3 direction) = 0;
};

}  // namespace shooter
