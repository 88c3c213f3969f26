/*
 * Keeps the player's health and offers usable items within reach. Hits go through ApplyDamage(),
 * healing and regeneration through HealPlayer(), and both report low health and recovery through
 * Hooks; running out of hit points leads to die(), after which the dead flag blocks damage,
 * healing and use. Each frame update() regenerates, chooses an item, announces a change through
 * offer() and then reads the Use button.
 */
#include "shooter/FPSPlayer.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Physics.h"
#include "shooter/Ballistics.h"
#include "shooter/CameraControl.h"
#include "shooter/HitDirection.h"
#include "shooter/Hooks.h"
#include "shooter/Receivers.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerMovement.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/PositionalAudio.h"

namespace shooter {

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr float kHurtKickDegrees = 1.5f;
constexpr float kMeleeKickDegrees = 5.0f;
}  // namespace

void FPSPlayer::reflect(engine::TypeBuilder<FPSPlayer>& t) {
  t.field("hitPoints", &FPSPlayer::hitPoints, engine::FieldUse::Both);
  t.field("maxHitPoints", &FPSPlayer::maxHitPoints);
  t.field("lowHealthLevel", &FPSPlayer::lowHealthLevel);
  t.field("lowHealthClip", &FPSPlayer::lowHealthClip);
  t.field("invulnerable", &FPSPlayer::invulnerable, engine::FieldUse::Both);
  t.field("autoFire", &FPSPlayer::autoFire, engine::FieldUse::Both);
  t.field("regenerationDelay", &FPSPlayer::regenerationDelay);
  t.field("regenerationRate", &FPSPlayer::regenerationRate);
  t.field("useReach", &FPSPlayer::useReach);
  t.field("aimHeight", &FPSPlayer::aimHeight);
  t.field("weapons", &FPSPlayer::weapons);
  t.field("cameraControl", &FPSPlayer::cameraControl);
  t.field("hurtSound", &FPSPlayer::hurtSound);
  t.field("deathSound", &FPSPlayer::deathSound);
  t.state("dead", &FPSPlayer::dead);
  t.state("lowHealthActive", &FPSPlayer::lowHealthActive);
  t.state("usableItem", &FPSPlayer::usableItem);
  t.state("lastHitTime", &FPSPlayer::lastHitTime);
  t.op("ApplyDamage", &FPSPlayer::damageOp);
  t.op("HealPlayer", &FPSPlayer::HealPlayer);
  t.op("Kill", &FPSPlayer::Kill);
  t.op("StartTriggerPickup", &FPSPlayer::startTriggerPickupOp);
  t.op("StopTriggerPickup", &FPSPlayer::StopTriggerPickup);
  t.op("UseItem", &FPSPlayer::UseItem);
}

void FPSPlayer::awake() {
  // References that are already set win; only empty ones are filled from the children.
  if (!weapons) weapons.reset(gameObject().getComponentInChildren<PlayerWeapons>(true));
  if (!cameraControl) cameraControl.reset(gameObject().getComponentInChildren<CameraControl>(true));
}

void FPSPlayer::onEnable() { NPCRegistry::of(engine()).setPlayer(this); }

void FPSPlayer::onDisable() {
  NPCRegistry* registry = NPCRegistry::find(engine());
  // Another player may have registered since, and this one going away must not clear that entry.
  if (registry && registry->player() == this) registry->setPlayer(nullptr);
}

PlayerWeapons* FPSPlayer::inventory() const { return weapons.get(); }
CameraControl* FPSPlayer::camera() const { return cameraControl.get(); }

Vec3 FPSPlayer::aimPoint() const { return transform().position() + transform().up() * aimHeight; }

// The camera's position where there is one, so that the use ray follows what is on screen; without
// a camera the aim point on the body stands in.
Vec3 FPSPlayer::eyePosition() const {
  if (CameraControl* c = camera()) return c->transform().position();
  return aimPoint();
}

Vec3 FPSPlayer::lookDirection() const {
  if (CameraControl* c = camera()) return c->transform().forward();
  return transform().forward();
}

// attacker may be null, as for a fall or Kill(); the hit then has no direction to report, but
// everything else happens as usual.
void FPSPlayer::ApplyDamage(float amount, GameObject* attacker, bool melee) {
  if (dead || invulnerable || amount <= 0) return;
  hitPoints -= amount;
  // Restarts the wait that regenerate() checks, so each hit puts regeneration off by the full
  // regenerationDelay.
  lastHitTime = static_cast<float>(engine().time());
  Hooks& hooks = Hooks::of(engine());
  if (attacker && !attacker->isDestroyPending())
    hooks.playerHitDirection.emit(hitSide(transform().forward(), transform().up(), attacker->transform().forward()));
  if (CameraControl* c = camera()) c->kick(melee ? kMeleeKickDegrees : kHurtKickDegrees);
  // A fatal hit leaves here, so the hurt sound and the low-health signal do not mix with what
  // die() plays and emits.
  if (hitPoints <= 0) {
    die();
    return;
  }
  playSoundAt(engine(), hurtSound, transform().position());
  // The flag makes the signal fire once per dip. With a lowHealthLevel of 25, falling from 30 to
  // 20 emits and falling on to 10 does not; only healing above 25 in HealPlayer() arms it again.
  if (!lowHealthActive && hitPoints <= lowHealthLevel) {
    lowHealthActive = true;
    hooks.lowHealth.emit(*this, lowHealthClip);
  }
}

void FPSPlayer::HealPlayer(float amount) {
  if (dead || amount <= 0) return;
  hitPoints = std::min(maxHitPoints, hitPoints + amount);
  if (lowHealthActive && hitPoints > lowHealthLevel) {
    lowHealthActive = false;
    Hooks::of(engine()).healthRecovered.emit(*this);
  }
}

void FPSPlayer::Kill() {
  if (dead) return;
  const bool wasInvulnerable = invulnerable;
  // ApplyDamage() turns an invulnerable player's hits away, so the flag is lifted for this one
  // call and put back afterwards.
  invulnerable = false;
  // One more than what is left takes a living player from 40 to -1, and death then runs along the
  // same path as any fatal hit.
  ApplyDamage(hitPoints + 1);
  invulnerable = wasInvulnerable;
}

void FPSPlayer::die() {
  // Set before anything else, so that code called from the steps below already finds the player
  // dead and cannot start a second death.
  dead = true;
  playSoundAt(engine(), deathSound, transform().position());
  if (auto* movement = getComponent<PlayerMovement>()) movement->setEnabled(false);
  if (PlayerWeapons* w = inventory()) w->holster();
  if (CameraControl* c = camera()) c->sinkForDeath();
  // Takes the use button down here, because update() returns early for a dead player and would
  // leave it showing.
  offer(nullptr);
  Hooks::of(engine()).playerDied.emit(*this);
}

void FPSPlayer::StartTriggerPickup(GameObject& item) { usableItem.reset(&item); }

void FPSPlayer::StopTriggerPickup() { usableItem.reset(); }

void FPSPlayer::UseItem() {
  GameObject* item = offered_.get();
  if (dead || !item || item->isDestroyPending()) return;
  if (auto* usable = item->getComponent<UsableItem>()) usable->onUse();
}

void FPSPlayer::update() {
  if (dead) return;
  regenerate();
  GameObject* item = usableItem.get();
  // An item reported by a trigger comes before whatever the player looks at; the ray is cast only
  // when there is none or it is being destroyed.
  if (!item || item->isDestroyPending()) item = usableInReach();
  // Comes before the button is read, since UseItem() acts on the offered item: the press then
  // applies to this frame's choice and not to the last one.
  offer(item);
  if (engine().input().getButtonDown("Use")) UseItem();
}

void FPSPlayer::regenerate() {
  if (regenerationRate <= 0 || hitPoints >= maxHitPoints) return;
  if (engine().time() - lastHitTime < regenerationDelay) return;
  HealPlayer(regenerationRate * static_cast<float>(engine().deltaTime()));
}

// Looks along the view ray for the first item tagged Usable. The early exits need the hits ordered
// from near to far.
GameObject* FPSPlayer::usableInReach() const {
  const Vec3 from = eyePosition();
  const Vec3 direction = lookDirection();
  for (const engine::RaycastHit& h : engine::Physics::raycastAll(engine(), from, direction, useReach, true)) {
    GameObject& object = h.gameObject();
    // The ray starts within the player, whose own colliders would otherwise block it.
    if (belongsTo(object, &gameObject())) continue;
    // Tested before solidity, so a usable item is found whether its collider is solid or a
    // trigger. Other triggers are looked through.
    if (object.compareTag("Usable")) return &object;
    if (!h.collider->isTrigger) return nullptr;  // something solid stands in front of it
  }
  return nullptr;
}

void FPSPlayer::offer(GameObject* item) {
  if (item && item->isDestroyPending()) item = nullptr;
  // The flag is compared as well as the pointer: if the offered object has gone and its reference
  // now reads null, the pointers alone would match "no item" and the button would never be hidden.
  if (item == offered_.get() && offering_ == (item != nullptr)) return;
  Hooks& hooks = Hooks::of(engine());
  offered_.reset(item);
  offering_ = item != nullptr;
  if (item)
    hooks.useButtonShown.emit(*item, useButtonInfo(*item));
  else
    hooks.useButtonHidden.emit();
}

// An object without UsableItem yields the default info. owned is filled in only when the item
// names a weapon number and the player has an inventory to check it against.
UseItemInfo FPSPlayer::useButtonInfo(GameObject& item) const {
  UseItemInfo info;
  if (const auto* usable = item.getComponent<UsableItem>()) {
    info.sprite = usable->useButtonSprite();
    const PlayerWeapons* weapons = inventory();
    if (const auto number = usable->offeredWeaponNumber(); number && weapons)
      info.owned = weapons->carriesWeaponNumber(*number);
  }
  return info;
}

TORVANE_DEFINE_TYPE(FPSPlayer)

}  // namespace shooter
