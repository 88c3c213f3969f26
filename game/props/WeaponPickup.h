#pragma once
// A weapon lying in the level, placed there or dropped by a killed enemy, on an object tagged
// "Usable" with a collider. The player using it (the shooter framework's use request) either tops
// up the carried weapon it stands for by one clip, or hands that weapon over, making room in a
// full inventory first, and switches to it. A used pickup goes; one an enemy dropped goes by
// itself after its wait. Whenever a pickup goes, for whatever reason, the mission controller hears
// of it (`OnDestroyNPCEvent`) and hides the use button.
//
// The player's inventory is reached through the main camera's camera control, which names the
// weapon holder.
#include <memory>
#include <optional>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace shooter {
class PlayerWeapons;
class WeaponBehaviour;
}  // namespace shooter

namespace torvane {

class WeaponPickup : public engine::Behaviour, public shooter::UsableItem {
  TORVANE_COMPONENT(WeaponPickup, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> weaponObj;   // the player's weapon it stands for; set on the first frame
  engine::Ref<engine::Transform> myTransform;  // set on the first frame
  int weaponNumber = 0;
  int weaponToDrop = 0;  // the slot chosen for dropping; kept between pickups
  bool removeOnUse = true;  // false: it stays after use and never tops up ammunition
  float removeTime = 0;
  float startTime = 0;  // game time the timed removal started
  std::shared_ptr<const engine::AudioClip> pickupSound;
  std::shared_ptr<const engine::AudioClip> fullSound;
  std::shared_ptr<const engine::Sprite> weaponPickupReticle;
  std::shared_ptr<const engine::Sprite> weaponPickupImage;

  // The player used it.
  void PickUpItem();
  void RemovePickup();
  // The removal of a dropped weapon: it goes once `waitTime` seconds of game time have passed
  // (checked once a frame).
  engine::Routine DestroyWeapon(float waitTime);
  // Lets go of what stuck to it: bullet holes back to their pool, arrows dropped to be picked up.
  void FreePooledObjects();
  std::shared_ptr<const engine::Sprite> GetPickUpImage() const { return weaponPickupImage; }

  // ---- what the shooter framework asks of a usable item -------------------------------------
  void onUse() override { PickUpItem(); }
  std::shared_ptr<const engine::Sprite> useButtonSprite() const override { return GetPickUpImage(); }
  std::optional<int> offeredWeaponNumber() const override { return weaponNumber; }
  void expireAfter(float seconds) override { startDestroyWeapon(seconds); }

  void start() override;
  void onDestroy() override;
  static void reflect(engine::TypeBuilder<WeaponPickup>& t);

 private:
  void startDestroyWeapon(float waitTime);
  shooter::PlayerWeapons* findInventory() const;
  shooter::WeaponBehaviour& weapon() const;
  void makeRoomFor(const shooter::WeaponBehaviour& incoming, shooter::PlayerWeapons& inventory);
  void chooseWeaponToDrop(const shooter::PlayerWeapons& inventory);
  void playAtPickup(const std::shared_ptr<const engine::AudioClip>& clip) const;
};

}  // namespace torvane
