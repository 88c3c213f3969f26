/*
 * Runs the player's weapon inventory: which slots are carried, which one is in hand, and how input
 * turns into switching, aiming, reloading and firing. A slot is an index into weaponOrder, while a
 * weapon number is the weapon's own label, and the two must not be mixed. Timed changes go through
 * the SelectWeapon routine and immediate ones through DrawWeapon; both set currentWeapon and then
 * have showOnly activate that one object. While switching is set, update ignores aiming, reloading
 * and the trigger.
 */
#include "shooter/PlayerWeapons.h"

#include <algorithm>
#include <sstream>

#include "engine/Engine.h"
#include "engine/world/CharacterController.h"
#include "engine/world/Rigidbody.h"
#include "shooter/Ballistics.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/Receivers.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCDamage.h"
#include "shooter/WeaponBehaviour.h"

namespace shooter {

using engine::GameObject;
using engine::Key;
using engine::Vec3;

namespace {
// Indexed by slot, so the 0 key selects slot 0 and slots above 9 have no key.
constexpr Key kSlotKeys[] = {Key::Alpha0, Key::Alpha1, Key::Alpha2, Key::Alpha3, Key::Alpha4,
                             Key::Alpha5, Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9};
constexpr float kDropToss = 2.0f;  // forward speed of a dropped weapon's pickup
}  // namespace

void PlayerWeapons::reflect(engine::TypeBuilder<PlayerWeapons>& t) {
  t.field("weaponOrder", &PlayerWeapons::weaponOrder);
  t.state("currentWeapon", &PlayerWeapons::currentWeapon);
  t.state("totalWeapons", &PlayerWeapons::totalWeapons);
  t.field("maxWeapons", &PlayerWeapons::maxWeapons);
  t.field("firstWeapon", &PlayerWeapons::firstWeapon);
  t.field("playerObj", &PlayerWeapons::playerObj);
  t.field("dropDistance", &PlayerWeapons::dropDistance);
  t.state("switching", &PlayerWeapons::switching);
  t.state("lastWeapon", &PlayerWeapons::lastWeapon);
  t.op("GiveWeapons", &PlayerWeapons::giveWeaponsOp);
  t.op("DrawWeapon", &PlayerWeapons::DrawWeapon);
  t.op("EnableWeapon", &PlayerWeapons::EnableWeapon);
  t.op("SetReserveAmmo", &PlayerWeapons::SetReserveAmmo);
  t.op("DropWeapon", &PlayerWeapons::dropWeaponOp);
  t.op("StartSelectWeapon", &PlayerWeapons::StartSelectWeapon);
  t.op("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons);
  t.op("Reload", &PlayerWeapons::ReloadWeapon);
  t.op("FireOnce", &PlayerWeapons::FireOnce);
}

// The starting weapon is put in hand at creation, so that a game that arms the player on its own
// first frame is not undone by a later start of the inventory.
void PlayerWeapons::awake() {
  if (!playerObj)
    if (auto* p = gameObject().getComponentInParent<FPSPlayer>()) playerObj.reset(&p->gameObject());
  UpdateTotalWeapons();
  WeaponBehaviour* first = weaponAt(firstWeapon);
  // A firstWeapon that is out of range or not carried falls back to the first carried slot.
  currentWeapon = first && first->haveWeapon ? firstWeapon : firstCarriedSlot();
  showOnly(currentWeapon);
}

void PlayerWeapons::onDisable() {
  // A switch cut short must not leave this set, or update would go on ignoring the trigger.
  switching = false;
  triggerHeld_ = false;
}

// Gives null for a slot out of range, an empty entry or an object without a WeaponBehaviour, so
// callers can pass the -1 of slotOfWeaponNumber straight in.
WeaponBehaviour* PlayerWeapons::weaponAt(int slot) const {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  GameObject* object = weaponOrder[static_cast<std::size_t>(slot)].get();
  return object ? object->getComponent<WeaponBehaviour>() : nullptr;
}

int PlayerWeapons::slotOfWeaponNumber(int weaponNumber) const {
  for (int slot = 0; slot < slotCount(); ++slot)
    if (WeaponBehaviour* w = weaponAt(slot); w && w->weaponNumber == weaponNumber) return slot;
  return -1;
}

bool PlayerWeapons::carriesWeaponNumber(int weaponNumber) const {
  WeaponBehaviour* w = weaponAt(slotOfWeaponNumber(weaponNumber));
  return w && w->haveWeapon;
}

std::vector<int> PlayerWeapons::carriedSlots() const {
  std::vector<int> out;
  for (int slot = 0; slot < slotCount(); ++slot)
    if (WeaponBehaviour* w = weaponAt(slot); w && w->haveWeapon) out.push_back(slot);
  return out;
}

FPSPlayer* PlayerWeapons::player() const { return playerObj ? playerObj->getComponent<FPSPlayer>() : nullptr; }

engine::Collider* PlayerWeapons::playerCollider() const {
  return playerObj ? playerObj->getComponent<engine::CharacterController>() : nullptr;
}

// With nothing carried the answer is 0, not -1, so a caller may be given a slot whose weapon is
// not carried.
int PlayerWeapons::firstCarriedSlot() const {
  for (int slot = 0; slot < slotCount(); ++slot)
    if (WeaponBehaviour* w = weaponAt(slot); w && w->haveWeapon) return slot;
  return 0;
}

// Being holstered overrides the slot, and a slot of -1 hides every weapon.
void PlayerWeapons::showOnly(int slot) {
  for (int s = 0; s < slotCount(); ++s)
    if (GameObject* object = weaponOrder[static_cast<std::size_t>(s)].get()) object->setActive(s == slot && !holstered_);
}

// Sets the inventory to the listed slots. An unlisted weapon is taken away only if it counts
// towards the total; one with addsToTotalWeaps off keeps its present state.
void PlayerWeapons::GiveWeapons(const std::vector<int>& slots) {
  for (int slot = 0; slot < slotCount(); ++slot) {
    WeaponBehaviour* w = weaponAt(slot);
    if (!w) continue;
    const bool listed = std::find(slots.begin(), slots.end(), slot) != slots.end();
    if (listed) w->haveWeapon = true;
    else if (w->addsToTotalWeaps) w->haveWeapon = false;
  }
  UpdateTotalWeapons();
  WeaponBehaviour* current = currentWeaponBehaviour();
  // The hand changes only if its weapon was just lost, so a weapon still carried is not
  // interrupted.
  if (!current || !current->haveWeapon) DrawWeapon(firstCarriedSlot());
}

void PlayerWeapons::giveWeaponsOp(std::string slots) {
  std::vector<int> list;
  // Commas and spaces both separate slots, so "1,3 5" gives 1, 3 and 5. Reading stops at the first
  // piece that is not a number: "1,x,3" gives only 1.
  std::replace(slots.begin(), slots.end(), ',', ' ');
  std::istringstream in(slots);
  for (int slot; in >> slot;) list.push_back(slot);
  GiveWeapons(list);
}

// Switches at once, without the draw delays. It does not ask whether the weapon is carried; that
// is for the caller to settle.
void PlayerWeapons::DrawWeapon(int slot) {
  WeaponBehaviour* w = weaponAt(slot);
  if (!w) {
    engine().log().error("PlayerWeapons: no weapon in slot " + std::to_string(slot));
    return;
  }
  // A SelectWeapon still waiting would otherwise resume later and put its own weapon back in hand.
  stopRoutine("SelectWeapon");
  switching = false;
  if (WeaponBehaviour* current = currentWeaponBehaviour(); current && current != w) current->SetAiming(false);
  currentWeapon = slot;
  showOnly(slot);
}

// Activates the weapon without putting it in hand or marking it as carried, so the next showOnly
// for another slot hides it again.
void PlayerWeapons::EnableWeapon(int slot) {
  WeaponBehaviour* w = weaponAt(slot);
  if (!w) return;
  w->gameObject().setActive(true);
  w->setEnabled(true);
}

void PlayerWeapons::SetReserveAmmo(int rounds) {
  if (WeaponBehaviour* w = currentWeaponBehaviour()) w->ammo = rounds;
}

void PlayerWeapons::SetWind(Vec3 direction) {
  WeaponBehaviour* w = currentWeaponBehaviour();
  if (WindHolder* holder = w ? w->windHolder() : nullptr) holder->setWindDirection(direction);
}

bool PlayerWeapons::DropWeapon(int slot) {
  WeaponBehaviour* w = weaponAt(slot);
  if (!w || !w->haveWeapon || !w->droppable) return false;
  // Without a template or a player object no pickup appears, but the weapon is still given up.
  if (w->pickupTemplate && playerObj) {
    engine::Transform& body = playerObj->transform();
    const Vec3 at = body.position() + body.forward() * dropDistance + engine::axes::up;
    if (GameObject* pickup = engine().instantiate(*w->pickupTemplate, at, body.rotation()))
      if (auto* rb = pickup->getComponent<engine::Rigidbody>(); rb && !rb->isKinematic)
        rb->setVelocity(body.forward() * kDropToss);
  }
  // Cleared before the next weapon is chosen, so that firstCarriedSlot passes over the one just
  // dropped.
  w->haveWeapon = false;
  w->SetAiming(false);
  if (slot == currentWeapon) DrawWeapon(firstCarriedSlot());
  UpdateTotalWeapons();
  return true;
}

void PlayerWeapons::StartSelectWeapon(int weaponNumber) {
  startRoutine("SelectWeapon", SelectWeapon(weaponNumber, false, false));
}

// Lowers the weapon in hand, swaps, then raises the next, waiting half of each weapon's own
// drawSeconds: 0.6 and 0.8 give 0.3 + 0.4 = 0.7 seconds. With offhandThrow it also fires the new
// weapon, waits out its fireInterval and calls itself to bring back the earlier one;
// endOffhandThrow marks that return and skips the lowering wait.
engine::Routine PlayerWeapons::SelectWeapon(int weaponNumber, bool offhandThrow, bool endOffhandThrow) {
  const int slot = slotOfWeaponNumber(weaponNumber);
  WeaponBehaviour* next = weaponAt(slot);
  if (!next || !next->haveWeapon || holstered_) co_return;
  // Choosing the weapon already in hand only shows it again, with no delay and no loss of aim.
  if (slot == currentWeapon && !offhandThrow) {
    showOnly(slot);
    co_return;
  }
  switching = true;
  // Must be stored before currentWeapon is overwritten below, as the return after the throw
  // depends on it.
  if (offhandThrow) lastWeapon = currentWeapon;
  if (WeaponBehaviour* current = currentWeaponBehaviour(); current && current->gameObject().activeSelf()) {
    current->SetAiming(false);
    if (!endOffhandThrow) co_await engine::WaitForSeconds{current->drawSeconds * 0.5};
  }
  currentWeapon = slot;
  showOnly(slot);
  // Looked up afresh, since the object may have gone during the wait above.
  if (WeaponBehaviour* raised = weaponAt(slot)) co_await engine::WaitForSeconds{raised->drawSeconds * 0.5};
  switching = false;
  if (!offhandThrow) co_return;
  if (WeaponBehaviour* grenade = weaponAt(slot)) {
    grenade->PullTrigger();
    co_await engine::WaitForSeconds{grenade->fireInterval};
  }
  // If the earlier weapon was lost during the throw, the thrown weapon's slot stays in hand.
  if (WeaponBehaviour* back = weaponAt(lastWeapon); back && back->haveWeapon)
    co_await SelectWeapon(back->weaponNumber, false, true);
}

void PlayerWeapons::UpdateTotalWeapons() {
  totalWeapons = 0;
  for (int slot = 0; slot < slotCount(); ++slot)
    if (WeaponBehaviour* w = weaponAt(slot); w && w->haveWeapon && w->addsToTotalWeaps) ++totalWeapons;
}

void PlayerWeapons::ReloadWeapon() {
  if (WeaponBehaviour* w = currentWeaponBehaviour()) w->Reload();
}

// Puts all weapons out of sight and stops a running switch; while holstered_ is set, SelectWeapon,
// FireOnce and update all return early.
void PlayerWeapons::holster() {
  holstered_ = true;
  stopRoutine("SelectWeapon");
  switching = false;
  showOnly(-1);
}

bool PlayerWeapons::FireOnce() {
  WeaponBehaviour* w = currentWeaponBehaviour();
  return w && !holstered_ && w->PullTrigger();
}

void PlayerWeapons::update() {
  FPSPlayer* p = player();
  // Without a player object the controls still work; only a player known to be dead blocks them.
  if (holstered_ || (p && p->dead)) return;
  readSlotKeys();
  if (engine().input().getButtonDown("NextWeapon")) selectNextWeapon();
  if (engine().input().getButtonDown("Grenade")) throwOffhand();
  WeaponBehaviour* w = currentWeaponBehaviour();
  // Weapon choice is read above this line, so a new selection can be made during a switch while
  // aiming and firing cannot.
  if (!w || switching) return;
  const engine::Input& input = engine().input();
  if (input.getButtonDown("Fire2")) w->SetAiming(!w->aiming);
  if (input.getButtonDown("Reload")) w->Reload();
  const bool holds = w->fireMode == FireMode::Automatic || w->isMelee();
  // A fresh press counts for any weapon, but holding the button repeats only automatic and melee
  // ones; triggerHeld_ counts as a held button.
  const bool wants = input.getButtonDown("Fire1") || (holds && (input.getButton("Fire1") || triggerHeld_)) ||
                     (p && p->autoFire && autoFireWanted(*w));
  // The wish is not stored, so a single press while the weapon is not ready is lost.
  if (wants && w->readyToFire()) w->PullTrigger();
}

void PlayerWeapons::readSlotKeys() {
  const engine::Input& input = engine().input();
  for (int slot = 0; slot < 10 && slot < slotCount(); ++slot) {
    if (!input.getKeyDown(kSlotKeys[slot])) continue;
    if (WeaponBehaviour* w = weaponAt(slot); w && w->haveWeapon) StartSelectWeapon(w->weaponNumber);
    // Only the lowest pressed slot key counts in a frame, even if its slot holds nothing carried.
    return;
  }
}

// The next carried weapon after the one in hand, round the slots (what a pad has in place of the
// number keys). Thrown weapons are left out: they have the grenade button.
void PlayerWeapons::selectNextWeapon() {
  if (switching) return;
  // Starting at 1 leaves out the weapon in hand: with four slots and slot 2 current, the order is
  // 3, 0, 1.
  for (int step = 1; step < slotCount(); ++step) {
    const int slot = (currentWeapon + step) % slotCount();
    WeaponBehaviour* w = weaponAt(slot);
    if (w && w->haveWeapon && w->fireMode != FireMode::Thrown) {
      StartSelectWeapon(w->weaponNumber);
      return;
    }
  }
}

// Throws from the first slot with a carried, loaded thrown weapon that is not in hand. During a
// switch the press is dropped, not queued.
void PlayerWeapons::throwOffhand() {
  for (int slot = 0; slot < slotCount(); ++slot) {
    WeaponBehaviour* w = weaponAt(slot);
    if (w && w->haveWeapon && w->fireMode == FireMode::Thrown && w->bulletsLeft > 0 && slot != currentWeapon) {
      if (!switching) startRoutine("SelectWeapon", SelectWeapon(w->weaponNumber, true, false));
      return;
    }
  }
}

// True when the weapon is ready and the first thing on the line of sight within its reach is a
// body part of a living NPC, so a wall in between holds fire. The player must exist, which update
// checks before calling.
bool PlayerWeapons::autoFireWanted(const WeaponBehaviour& weapon) const {
  if (weapon.fireMode == FireMode::Thrown || !weapon.readyToFire()) return false;
  FPSPlayer* p = player();
  const float reach = weapon.isMelee() ? weapon.meleeReach : weapon.range;
  auto hit = castShot(engine(), p->eyePosition(), p->lookDirection(), reach, &p->gameObject());
  if (!hit) return false;
  auto* part = hit->gameObject().getComponent<NPCBodyPart>();
  NPCDamage* damage = part ? part->damage() : nullptr;
  return damage && !damage->dead;
}

TORVANE_DEFINE_TYPE(PlayerWeapons)

}  // namespace shooter
