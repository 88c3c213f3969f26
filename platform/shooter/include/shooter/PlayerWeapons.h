#pragma once
// The player's weapon inventory, on the weapon holder (below the camera). `weaponOrder` holds the
// weapon objects by slot: 0 bare hands, 1 knife, 2 pistol, 3 assault rifle, 4 shotgun, 5 sniper
// rifle, 6 bow, 7 grenades, 8 submachine gun; slots 2–6 and 8 are the shop's weapons 0–5.
//
// Input while the player lives: number keys pick a slot, "NextWeapon" the next carried weapon,
// "Fire1" pulls the trigger (held for automatic and melee weapons), "Fire2" toggles aiming,
// "Reload" reloads, "Grenade" throws a grenade with the off hand and goes back to the weapon in hand. With the player's auto-fire flag on, the weapon
// fires by itself while an NPC is under the crosshair within its range.
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Collider;
}

namespace shooter {

class FPSPlayer;
class WeaponBehaviour;

class PlayerWeapons : public engine::Behaviour {
  TORVANE_COMPONENT(PlayerWeapons, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::GameObject>> weaponOrder;  // by slot
  int currentWeapon = 0;  // slot in hand
  int totalWeapons = 0;   // carried weapons that count toward the maximum
  int maxWeapons = 6;
  int firstWeapon = 0;    // slot in hand at the start (when carried)
  engine::Ref<engine::GameObject> playerObj;  // none: the FPSPlayer above this object
  float dropDistance = 1.2f;  // a dropped weapon lands this far in front of the player
  bool switching = false;
  int lastWeapon = 0;  // the slot an off-hand throw goes back to

  static void reflect(engine::TypeBuilder<PlayerWeapons>& t);

  // ---- what the game calls ------------------------------------------------------------------
  // Carries exactly the listed slots among the weapons that count toward the maximum; the others
  // (hands, knife, grenades) keep their state unless listed. Unknown slots are skipped.
  void GiveWeapons(const std::vector<int>& slots);
  // Puts the weapon of `slot` in hand at once (no lowering and raising).
  void DrawWeapon(int slot);
  // Switches on the weapon object of `slot` and its behaviour.
  void EnableWeapon(int slot);
  void SetReserveAmmo(int rounds);
  // Writes a wind direction into the wind holder of the weapon in hand.
  void SetWind(engine::Vec3 direction);
  // Leaves the weapon of `slot` in the level as its pickup and takes it out of the inventory;
  // false when it is not carried or cannot be dropped.
  bool DropWeapon(int slot);
  // Lowers the weapon in hand and raises the one numbered `weaponNumber`. An off-hand throw raises
  // the grenade, throws it and goes back to the weapon it came from; `endOffhandThrow` is that
  // return (the grenade is not lowered first).
  engine::Routine SelectWeapon(int weaponNumber, bool offhandThrow, bool endOffhandThrow);
  void StartSelectWeapon(int weaponNumber);
  void UpdateTotalWeapons();
  void ReloadWeapon();
  // Puts the weapon in hand away for good (the player died).
  void holster();
  // Pulls the trigger of the weapon in hand once, as "Fire1" would; `setTriggerHeld` keeps it
  // pulled (automatic weapons keep firing).
  bool FireOnce();
  void setTriggerHeld(bool held) { triggerHeld_ = held; }

  // ---- what the game reads ------------------------------------------------------------------
  int slotCount() const { return static_cast<int>(weaponOrder.size()); }
  WeaponBehaviour* weaponAt(int slot) const;
  WeaponBehaviour* currentWeaponBehaviour() const { return weaponAt(currentWeapon); }
  int slotOfWeaponNumber(int weaponNumber) const;
  bool carriesWeaponNumber(int weaponNumber) const;
  std::vector<int> carriedSlots() const;
  FPSPlayer* player() const;
  // The player's body capsule.
  engine::Collider* playerCollider() const;

  void awake() override;
  void onDisable() override;
  void update() override;

 private:
  void giveWeaponsOp(std::string slots);
  bool dropWeaponOp(int slot) { return DropWeapon(slot); }
  void showOnly(int slot);
  int firstCarriedSlot() const;
  bool autoFireWanted(const WeaponBehaviour& weapon) const;
  void readSlotKeys();
  void throwOffhand();
  void selectNextWeapon();

  bool triggerHeld_ = false;
  bool holstered_ = false;
};

}  // namespace shooter
