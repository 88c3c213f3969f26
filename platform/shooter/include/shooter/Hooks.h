#pragma once
// The framework's signals: what the game (and anything else) hears of what the framework does.
// One set per engine (`Hooks::of(engine)`); it outlives scene loads, and each connection goes with
// its subscriber component (dropped when the subscriber is disabled or destroyed; see
// engine/Signal.h). What the framework asks of the objects it hits and uses is in Receivers.h.
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Signal.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace shooter {

class BulletCamera;
class FPSPlayer;
class WeaponBehaviour;

// What the use button shows for a usable item: its sprite (none: the button's default) and whether
// the player already carries the weapon it stands for.
struct UseItemInfo {
  std::shared_ptr<const engine::Sprite> sprite;
  bool owned = false;
};

class Hooks {
 public:
  explicit Hooks(engine::Engine&) {}
  static Hooks& of(engine::Engine& engine);

  // A weapon's fire action ran to its end: after a shot, after a dry pull, or when it turned into
  // a reload. `reserve` is the weapon's reserve ammunition at that moment.
  engine::Signal<WeaponBehaviour&, int> fireActionEnded;
  // A projectile weapon (bow, grenade) launched its projectile; `reserve` as above.
  engine::Signal<WeaponBehaviour&, int> projectileLaunched;
  // The bullet camera starts and stops following a shot. The framework leaves the time scale alone.
  engine::Signal<BulletCamera&> bulletCameraStarted;
  engine::Signal<BulletCamera&> bulletCameraEnded;
  // An NPC died; the flag tells whether the killing hit was on its head.
  engine::Signal<engine::GameObject&, bool> characterDied;
  engine::Signal<FPSPlayer&> playerDied;
  // The player's health fell to the low-health level (with the player's low-health clip), and rose
  // above it again.
  engine::Signal<FPSPlayer&, std::shared_ptr<const engine::AudioClip>> lowHealth;
  engine::Signal<FPSPlayer&> healthRecovered;
  // A health item was picked up (read its name from the object).
  engine::Signal<engine::GameObject&> healthPickedUp;
  // The use button is offered for a usable item, and withdrawn.
  engine::Signal<engine::GameObject&, const UseItemInfo&> useButtonShown;
  engine::Signal<> useButtonHidden;
  // The player took damage from an attacker whose object still exists: 1 front, 2 back, 3 right,
  // 4 left (see HitDirection.h).
  engine::Signal<int> playerHitDirection;

  // Hits on the game's objects; the object hit has been told first (Receivers.h).
  // A player's shot hit an object tagged "Civilian" (damage, "Player"); a blast reached one with a
  // clear line (1000, "Enemy").
  engine::Signal<engine::GameObject&, int, const std::string&> civilianHit;
  // A blast reached an object tagged "Vehicle" with a clear line (1000).
  engine::Signal<engine::GameObject&, int> vehicleHit;
  // A player's shot hit an object that is none of the framework's own (a range target, say).
  engine::Signal<engine::GameObject&> targetHit;
  // An NPC's shot hit a collider tagged "Ricochet", after the shot's damage.
  engine::Signal<engine::GameObject&> ricochet;
  // A player's shot landed on a living NPC: whether on its head, and whether it killed.
  engine::Signal<engine::GameObject&, bool, bool> playerShotLanded;
  // An NPC was hit: its hit points after the hit and its maximum.
  engine::Signal<engine::GameObject&, float, float> enemyHealthChanged;
};

}  // namespace shooter
