/*
 * Plays through the range by itself: it walks forward, fires each weapon at its own target, then
 * settles into a defence loop that does not end on its own. One routine runs the whole script and
 * awaits the smaller ones in turn, so a weapon switch or a burst finishes before the next stage
 * begins. Stages whose references are unset are mostly skipped, and the step state tells how far
 * the script has got.
 */
#include "demo/RangePilot.h"

#include "engine/Engine.h"
#include "shooter/BulletCamera.h"
#include "shooter/FPSPlayer.h"
#include "shooter/LookController.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerMovement.h"
#include "shooter/PlayerWeapons.h"
#include "demo/WindHolderDemo.h"
#include "shooter/WeaponBehaviour.h"

namespace demo {

using shooter::BulletCamera;
using shooter::NPCBrain;
using shooter::NPCRegistry;
using shooter::WeaponBehaviour;

using engine::Vec3;
using engine::WaitForSeconds;

namespace {
// Slots as select() takes them, not weapon numbers.
constexpr int kPistol = 2, kRifle = 3, kShotgun = 4, kSniper = 5, kBow = 6, kGrenade = 7;
constexpr float kChestHeight = 1.2f, kHeadHeight = 1.65f;
}  // namespace

void RangePilot::reflect(engine::TypeBuilder<RangePilot>& t) {
  t.field("player", &RangePilot::player);
  t.field("look", &RangePilot::look);
  t.field("targets", &RangePilot::targets);
  t.field("barrel", &RangePilot::barrel);
  t.field("sniperTarget", &RangePilot::sniperTarget);
  t.field("bowTarget", &RangePilot::bowTarget);
  t.field("grenadeTarget", &RangePilot::grenadeTarget);
  t.field("wind", &RangePilot::wind);
  t.field("windForce", &RangePilot::windForce);
  t.field("walkSeconds", &RangePilot::walkSeconds);
  t.state("step", &RangePilot::step);
}

void RangePilot::start() { startRoutine("script", script()); }

PlayerWeapons* RangePilot::weapons() const { return player ? player->inventory() : nullptr; }
PlayerMovement* RangePilot::movement() const { return player ? player->getComponent<PlayerMovement>() : nullptr; }

// The slot is turned into the weapon's own number, which is what StartSelectWeapon takes. An empty
// slot returns at once, and the script carries on with the weapon already in hand.
engine::Routine RangePilot::select(int slot) {
  PlayerWeapons* w = weapons();
  if (!w || !w->weaponAt(slot)) co_return;
  w->StartSelectWeapon(w->weaponAt(slot)->weaponNumber);
  co_await engine::WaitUntil{[w] { return !w->switching; }};
  co_await WaitForSeconds{0.1};
}

engine::Routine RangePilot::shootAt(engine::Ref<engine::GameObject> target, float height, int shots, float pause) {
  for (int i = 0; i < shots; ++i) {
    // Checked again before every shot, because the target may be destroyed while the routine waits
    // between shots.
    if (!target || target->isDestroyPending() || !look || !weapons()) co_return;
    look->LookAt(target->transform().position() + Vec3(0, height, 0));
    weapons()->FireOnce();
    // The pause follows the last shot too, so it also spaces this call from the script's next
    // step.
    co_await WaitForSeconds{pause};
  }
}

engine::Routine RangePilot::script() {
  co_await WaitForSeconds{0.3};
  if (PlayerMovement* m = movement()) {
    m->setMoveInput({0, 1});
    co_await WaitForSeconds{walkSeconds};
    m->setMoveInput({0, 0});
  }
  step = 1;
  co_await select(kPistol);
  // Leaves the last target for the shotgun: with four targets the pistol takes 0 to 2. Writing i +
  // 1 < size() instead of i < size() - 1 keeps an empty list from wrapping round to a huge
  // unsigned bound.
  for (std::size_t i = 0; i + 1 < targets.size(); ++i) co_await shootAt(targets[i], 1.0f, 1, 0.3f);
  step = 2;
  co_await select(kShotgun);
  if (!targets.empty()) co_await shootAt(targets.back(), 1.0f, 1, 0.4f);
  step = 3;
  co_await select(kRifle);
  if (barrel && look && weapons()) {
    if (WeaponBehaviour* rifle = weapons()->currentWeaponBehaviour()) rifle->SetAiming(true);
    look->LookAt(barrel->transform().position() + Vec3(0, 0.55f, 0));
    weapons()->setTriggerHeld(true);
    co_await WaitForSeconds{0.6};
    weapons()->setTriggerHeld(false);
  }
  step = 4;
  co_await select(kSniper);
  if (WeaponBehaviour* sniper = weapons() ? weapons()->currentWeaponBehaviour() : nullptr) sniper->SetAiming(true);
  co_await WaitForSeconds{0.3};
  co_await shootAt(sniperTarget, kHeadHeight, 1, 0.1f);
  // Lets the bullet camera finish before the bow is selected.
  if (BulletCamera* camera = BulletCamera::find(engine()))
    co_await engine::WaitUntil{[camera] { return !camera->busy(); }};
  step = 5;
  co_await select(kBow);
  if (WeaponBehaviour* bow = weapons() ? weapons()->currentWeaponBehaviour() : nullptr) {
    // The force is set only on a holder added here; a bow that already has one keeps its own
    // value.
    if (!bow->windHolder()) bow->gameObject().addComponent<WindHolderDemo>()->force = windForce;
    weapons()->SetWind(wind);
  }
  co_await shootAt(bowTarget, 1.2f, 1, 0.6f);
  step = 6;
  co_await select(kGrenade);
  if (grenadeTarget && player) {
    // Lobbed: aimed above the target by a third of the distance.
    const float distance = glm::length(grenadeTarget->transform().position() - player->transform().position());
    co_await shootAt(grenadeTarget, distance / 3.0f, 1, 0.5f);
  }
  step = 7;
  co_await select(kRifle);
  co_await defend();
}

// Turns to the nearest NPC now and then and leaves the shooting to auto-fire.
engine::Routine RangePilot::defend() {
  // Runs until the pilot's object is switched off or destroyed, or the routine is stopped.
  if (player) player->autoFire = true;
  for (;;) {
    NPCBrain* nearest = nullptr;
    float best = 1e9f;
    // The search is repeated on each pass, so no NPC pointer is kept across the wait. Without a
    // player every distance is 0 and the first NPC wins.
    for (NPCBrain* npc : NPCRegistry::of(engine()).all()) {
      const float d = player ? glm::length(npc->transform().position() - player->transform().position()) : 0;
      if (d < best) best = d, nearest = npc;
    }
    if (nearest && look) look->LookAt(nearest->transform().position() + Vec3(0, kChestHeight, 0));
    co_await WaitForSeconds{0.4};
  }
}

TORVANE_DEFINE_TYPE(RangePilot)

}  // namespace demo
