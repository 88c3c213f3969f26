/*
 * Hands the player a weapon or ammunition and then, if it is used up, removes itself from the
 * level. start links the pickup to the inventory weapon with its number; PickUpItem then either
 * tops up that weapon or gives it, after makeRoomFor has freed a place if needed. RemovePickup and
 * the timed DestroyWeapon both call FreePooledObjects before destroying the object, so that decals
 * and arrows stuck to it are let go first.
 */
#include "props/WeaponPickup.h"

#include <algorithm>

#include "core/ContentChecks.h"
#include "engine/ContentCheck.h"
#include "engine/Engine.h"
#include "engine/world/BoxCollider.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "mission/GamePlay.h"
#include "shooter/BulletDecal.h"
#include "shooter/CameraControl.h"
#include "shooter/FPSPlayer.h"
#include "shooter/ObjectPool.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/PositionalAudio.h"
#include "shooter/Projectile.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

using engine::GameObject;
using shooter::PlayerWeapons;
using shooter::WeaponBehaviour;

// ---- the first frame --------------------------------------------------------------------------

void WeaponPickup::start() {
  myTransform.reset(&transform());
  PlayerWeapons* inventory = findInventory();
  if (!inventory) return;
  // The first slot with the number wins. Without a match nothing fails yet; the error comes when
  // weapon() is called.
  for (const auto& slot : inventory->weaponOrder) {
    auto* candidate = slot ? slot->getComponent<WeaponBehaviour>() : nullptr;
    if (candidate && candidate->weaponNumber == weaponNumber) {
      weaponObj = slot;
      break;
    }
  }
  // The player walks through pickups instead of kicking them about.
  GameObject* player = inventory->playerObj ? inventory->playerObj.get()
                       : inventory->player() ? &inventory->player()->gameObject()
                                             : nullptr;
  auto* own = getComponent<engine::Collider>();
  engine::Collider* capsule = inventory->playerCollider();
  if (player && player->activeInHierarchy() && own && capsule)
    engine::Physics::ignoreCollision(engine(), *own, *capsule);
}

// Goes from a tagged camera through its control to the weapon object, and returns the first
// inventory reached this way. It searches afresh on each call, and callers must handle null.
PlayerWeapons* WeaponPickup::findInventory() const {
  for (GameObject* camera : engine().findGameObjectsWithTag("MainCamera"))
    if (auto* control = camera->getComponent<shooter::CameraControl>(); control && control->weaponObj)
      if (auto* inventory = control->weaponObj->getComponent<PlayerWeapons>()) return inventory;
  return nullptr;
}

// Turns a missing link into an exception that names the pickup and the number, so PickUpItem can
// use the reference without a null check.
WeaponBehaviour& WeaponPickup::weapon() const {
  WeaponBehaviour* w = weaponObj ? weaponObj->getComponent<WeaponBehaviour>() : nullptr;
  if (!w)
    throw engine::NullReference("WeaponPickup '" + gameObject().name() + "': weapon number " +
                                std::to_string(weaponNumber) + " matches no weapon of the player");
  return *w;
}

// ---- taking it --------------------------------------------------------------------------------

void WeaponPickup::PickUpItem() {
  WeaponBehaviour& w = weapon();
  if (w.haveWeapon) {
    // A full weapon, a pickup that stays, and a melee weapon take nothing; the pickup stays.
    if (w.ammo >= w.maxAmmo || !removeOnUse || w.meleeSwingDelay != 0) {
      playAtPickup(fullSound);
      return;
    }
    // Adds one clip, capped: 85 rounds with 30 to a clip and a maximum of 100 become 100, and the
    // pickup is still used up.
    w.ammo = std::min(w.ammo + w.bulletsPerClip, w.maxAmmo);
  } else {
    PlayerWeapons* inventory = findInventory();
    // With no camera leading to an inventory, the one the weapon itself reports is used.
    if (!inventory) inventory = w.inventory();
    if (!inventory) throw engine::NullReference("WeaponPickup: the player's weapon inventory is gone");
    // Done before haveWeapon is set, so the search for a weapon to drop cannot choose the incoming
    // one. A weapon that does not add to the total pushes nothing out.
    if (inventory->totalWeapons == inventory->maxWeapons && w.addsToTotalWeaps) makeRoomFor(w, *inventory);
    w.haveWeapon = true;
    // A weapon taken from a pickup that stays would leave a second copy if it were dropped.
    w.dropWillDupe = !removeOnUse;
    inventory->StartSelectWeapon(w.weaponNumber);
    inventory->UpdateTotalWeapons();
  }
  RemovePickup();
}

namespace {
// Out of the inventory without leaving a pickup in the level.
void takeOut(WeaponBehaviour& weapon) {
  weapon.haveWeapon = false;
  weapon.dropWillDupe = false;
}
}  // namespace

// Frees a place by giving up the current weapon if it is droppable, otherwise the slot
// chooseWeaponToDrop finds. takeOut replaces a real drop when this pickup stays or a duplicate
// flag tested here is set. The incoming weapon's flag still has its earlier value at this point,
// because PickUpItem sets it afterwards.
void WeaponPickup::makeRoomFor(const WeaponBehaviour& incoming, PlayerWeapons& inventory) {
  WeaponBehaviour& current = *inventory.currentWeaponBehaviour();
  if (current.droppable) {
    if (removeOnUse && !incoming.dropWillDupe && !current.dropWillDupe)
      inventory.DropWeapon(inventory.currentWeapon);
    else
      takeOut(current);
    return;
  }
  chooseWeaponToDrop(inventory);
  if (removeOnUse && !incoming.dropWillDupe)
    inventory.DropWeapon(weaponToDrop);
  else if (WeaponBehaviour* chosen = inventory.weaponAt(weaponToDrop))
    takeOut(*chosen);
}

// The first carried, droppable weapon from the current slot on, then from slot 0; with none,
// the choice made last time stands.
void WeaponPickup::chooseWeaponToDrop(const PlayerWeapons& inventory) {
  const auto droppableAt = [&](int slot) {
    const WeaponBehaviour* w = inventory.weaponAt(slot);
    return w && w->haveWeapon && w->droppable;
  };
  // With current slot 3 of 6 the search runs 3, 4, 5 and then from 0, so a droppable current
  // weapon is preferred.
  for (int slot = inventory.currentWeapon; slot < inventory.slotCount(); ++slot)
    if (droppableAt(slot)) return void(weaponToDrop = slot);
  for (int slot = 0; slot < inventory.slotCount(); ++slot)
    if (droppableAt(slot)) return void(weaponToDrop = slot);
}

// The sound plays even for a pickup that stays; the rest is for one that is used up.
void WeaponPickup::RemovePickup() {
  playAtPickup(pickupSound);
  if (!removeOnUse) return;
  // Must precede the destroy, while the attached objects can still be reached as children.
  FreePooledObjects();
  engine().destroy(gameObject());
}

void WeaponPickup::playAtPickup(const std::shared_ptr<const engine::AudioClip>& clip) const {
  shooter::playSoundAt(engine(), clip, transform().position(), shooter::SoundSettings{0.75f, 1, 1, 1, 500});
}

// ---- going ------------------------------------------------------------------------------------

void WeaponPickup::startDestroyWeapon(float waitTime) { startRoutine("DestroyWeapon", DestroyWeapon(waitTime)); }

// Waits on game time, so the countdown halts whenever that clock does. Started at 12 with a wait
// of 30, it ends on the first frame after 42.
engine::Routine WeaponPickup::DestroyWeapon(float waitTime) {
  startTime = static_cast<float>(engine().time());
  while (engine().time() <= static_cast<double>(startTime) + waitTime) co_await engine::NextFrame{};
  FreePooledObjects();
  engine().destroy(gameObject());
}

// Decals go back to the pool, or are just switched off when there is no pool. Arrows are detached
// and turned into loose objects that remain in the level.
void WeaponPickup::FreePooledObjects() {
  shooter::ObjectPool* pool = shooter::ObjectPool::find(engine());
  for (auto* decal : gameObject().getComponentsInChildren<shooter::BulletDecal>(true)) {
    GameObject& holder = decal->gameObject();
    if (pool)
      pool->release(holder);
    else
      holder.setActive(false);
  }
  for (auto* arrow : gameObject().getComponentsInChildren<shooter::Projectile>(true)) {
    // The pickup's own object can be among the results; it is about to go and must not be changed
    // like a stuck arrow.
    if (&arrow->gameObject() == &gameObject()) continue;
    arrow->transform().setParent(nullptr);
    // Physics can move the arrow again once it is not kinematic, and a box that is no trigger lets
    // it come to rest on things.
    if (auto* body = arrow->getComponent<engine::Rigidbody>()) body->isKinematic = false;
    if (auto* box = arrow->getComponent<engine::BoxCollider>()) box->setTrigger(false);
    arrow->gameObject().setTag("Usable");
    arrow->falling = true;
  }
}

// Taken, run out or unloaded with its scene: the mission controller hides the use button.
void WeaponPickup::onDestroy() {
  // The check covers a pickup destroyed while no mission controller exists.
  if (GamePlay::instance) GamePlay::instance->OnDestroyNPCEvent.invoke();
}

void WeaponPickup::reflect(engine::TypeBuilder<WeaponPickup>& t) {
  t.state("weaponObj", &WeaponPickup::weaponObj)
      .state("myTransform", &WeaponPickup::myTransform)
      .field("weaponNumber", &WeaponPickup::weaponNumber)
      .field("weaponToDrop", &WeaponPickup::weaponToDrop, engine::FieldUse::Both)
      .field("removeOnUse", &WeaponPickup::removeOnUse)
      .field("removeTime", &WeaponPickup::removeTime)
      .state("startTime", &WeaponPickup::startTime)
      .field("pickupSound", &WeaponPickup::pickupSound)
      .field("fullSound", &WeaponPickup::fullSound)
      .field("weaponPickupReticle", &WeaponPickup::weaponPickupReticle)
      .field("weaponPickupImage", &WeaponPickup::weaponPickupImage);
  // A number the player's inventory does not hold would leave the pickup with nothing to hand over.
  t.check(&WeaponPickup::weaponNumber, checks::weaponNumber);
  // The operation "DestroyWeapon" is bound to the starter, which launches the routine; the routine
  // function itself is not exposed.
  t.op("PickUpItem", &WeaponPickup::PickUpItem)
      .op("RemovePickup", &WeaponPickup::RemovePickup)
      .op("DestroyWeapon", &WeaponPickup::startDestroyWeapon)
      .op("FreePooledObjects", &WeaponPickup::FreePooledObjects);
}

TORVANE_DEFINE_TYPE(WeaponPickup)

}  // namespace torvane
