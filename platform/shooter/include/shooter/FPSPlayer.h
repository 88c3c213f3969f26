#pragma once
// The player: health, damage and death, the auto-fire and invulnerability flags, and the use of
// usable items. Sits on the player's body beside its CharacterController and PlayerMovement; the
// weapon inventory and the camera are found below it.
//
// Health: damage lowers `hitPoints`; at `lowHealthLevel` or below `Hooks::lowHealth` is told once
// (with `lowHealthClip`), and `Hooks::healthRecovered` once it rises above that level again
// (health items, regeneration). At 0 the player dies (`Hooks::playerDied`): it stops moving and
// shooting and the camera sinks to the ground. While `invulnerable`, damage does nothing.
//
// Usable items: the game's trigger volumes call StartTriggerPickup every physics step while the
// player stands in one, and StopTriggerPickup on leaving; without one, an object tagged "Usable"
// within `useReach` in front of the camera counts. The use button is offered for the item
// (`Hooks::useButtonShown`, with what its UsableItem shows) and withdrawn when there is none; the
// "Use" button tells the item's UsableItem that it was used.
#include <memory>

#include "engine/Component.h"

namespace shooter {

class CameraControl;
class PlayerWeapons;
struct UseItemInfo;

class FPSPlayer : public engine::Behaviour {
  TORVANE_COMPONENT(FPSPlayer, engine::Behaviour)
 public:
  float hitPoints = 100;
  float maxHitPoints = 100;
  float lowHealthLevel = 25;
  std::shared_ptr<const engine::AudioClip> lowHealthClip;
  bool invulnerable = false;
  bool autoFire = false;           // the weapon in hand fires by itself at NPCs under the crosshair
  float regenerationDelay = 5;     // seconds after the last hit before health comes back
  float regenerationRate = 0;      // hit points per second; 0: none
  float useReach = 2.5f;
  float aimHeight = 1.3f;          // where NPCs aim, above the body's origin
  engine::Ref<PlayerWeapons> weapons;       // none: the inventory below this object
  engine::Ref<CameraControl> cameraControl;  // none: the camera control below this object
  std::shared_ptr<const engine::AudioClip> hurtSound;
  std::shared_ptr<const engine::AudioClip> deathSound;
  bool dead = false;
  bool lowHealthActive = false;
  engine::Ref<engine::GameObject> usableItem;  // the item of the trigger pickup under way
  float lastHitTime = -1000;

  static void reflect(engine::TypeBuilder<FPSPlayer>& t);

  // Damage from `attacker` (none for falls, death volumes and blasts); `melee` for close blows.
  void ApplyDamage(float amount, engine::GameObject* attacker = nullptr, bool melee = false);
  void HealPlayer(float amount);
  void Kill();
  void StartTriggerPickup(engine::GameObject& item);
  void StopTriggerPickup();
  // Sends the pickup request for the item on offer, as the "Use" button does.
  void UseItem();

  // The item the use button is offered for, if any.
  engine::GameObject* itemOnOffer() const { return offered_.get(); }
  engine::Vec3 aimPoint() const;
  engine::Vec3 eyePosition() const;
  engine::Vec3 lookDirection() const;
  PlayerWeapons* inventory() const;
  CameraControl* camera() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void damageOp(float amount) { ApplyDamage(amount); }
  void startTriggerPickupOp(engine::GameObject* item) {
    if (item) StartTriggerPickup(*item);
  }
  void die();
  void regenerate();
  engine::GameObject* usableInReach() const;
  void offer(engine::GameObject* item);
  UseItemInfo useButtonInfo(engine::GameObject& item) const;

  engine::Ref<engine::GameObject> offered_;
  bool offering_ = false;
};

}  // namespace shooter
