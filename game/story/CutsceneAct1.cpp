/*
 * Runs the act as two per-frame walks joined by delayed calls, with phase1 and phase2 deciding
 * which walk update advances. When a walk step reports arrival, update clears that walk's flag and
 * stands the actor still. The first arrival queues PlantBomb, which queues RunBack, which sets
 * phase2; the second goes straight to BlastDoor, which queues End. Between the walks both flags
 * are false, so only the pending invoke carries the act on.
 */
#include "story/CutsceneAct1.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "mission/GamePlay.h"
#include "shooter/ExplosiveObject.h"
#include "story/ScriptedWalk.h"

namespace torvane {

namespace {

constexpr WalkLeg kToBombSpot{2, 1, 0.5f};
constexpr WalkLeg kRunBack{6, 2, 1.0f};
constexpr float kPlantPose = 5;
constexpr double kPlantDelay = 0.5;
constexpr double kRunBackDelay = 1;
constexpr double kEndDelay = 3;
constexpr float kSetOff = 100;  // the damage that sets a bomb off

}  // namespace

void CutsceneAct1::start() {
  // Settled before stageActor dereferences the actor; update and BlastDoor then use the same
  // choice.
  if (!actor) actor = GamePlay::instance->playerCutsceneModel;
  animator = stageActor(*actor, *waypoint.at(0), previousActorPosition);
  phase1 = true;
}

void CutsceneAct1::update() {
  const float dt = static_cast<float>(engine().deltaTime());
  if (phase1 && walkStep(actor->transform(), animator.get(), transform(), waypoint.at(1)->position(), kToBombSpot, dt)) {
    Stop();
    // The plant pose begins 0.5 s after arrival and the run 1 s after that, so the actor spends
    // 1.5 s at the spot.
    invoke(&CutsceneAct1::PlantBomb, kPlantDelay);
    phase1 = false;
  }
  // The flag is tested first, so waypoint 2 is not read until the run back; at() throws if the
  // list is too short.
  if (phase2 && walkStep(actor->transform(), animator.get(), transform(), waypoint.at(2)->position(), kRunBack, dt)) {
    phase2 = false;
    Stop();
    BlastDoor();
  }
}

void CutsceneAct1::Stop() { setMovement(animator.get(), 0); }

void CutsceneAct1::PlantBomb() {
  setMovement(animator.get(), kPlantPose);
  invoke(&CutsceneAct1::RunBack, kRunBackDelay);
}

void CutsceneAct1::RunBack() {
  timeBombPrefab->setActive(true);
  phase2 = true;
}

void CutsceneAct1::BlastDoor() {
  // Looked up before anything is changed: without the component the throw comes before the actor
  // is sent back and before End is queued.
  auto* bomb = timeBombPrefab->getComponent<shooter::ExplosiveObject>();
  if (!bomb) throw engine::NullReference("the time bomb '" + timeBombPrefab->name() + "' has no ExplosiveObject");
  bomb->ApplyDamage(kSetOff);
  sendActorBack(*actor, previousActorPosition);
  invoke(&CutsceneAct1::End, kEndDelay);
}

void CutsceneAct1::End() { gameObject().setActive(false); }

void CutsceneAct1::reflect(engine::TypeBuilder<CutsceneAct1>& t) {
  t.field("actor", &CutsceneAct1::actor, engine::FieldUse::Both);
  t.field("waypoint", &CutsceneAct1::waypoint);
  t.state("animator", &CutsceneAct1::animator);
  t.field("timeBombPrefab", &CutsceneAct1::timeBombPrefab);
  t.field("brokenDoor", &CutsceneAct1::brokenDoor);
  t.state("previousActorPosition", &CutsceneAct1::previousActorPosition);
  t.state("phase1", &CutsceneAct1::phase1);
  t.state("phase2", &CutsceneAct1::phase2);
  t.op("Stop", &CutsceneAct1::Stop);
  t.op("PlantBomb", &CutsceneAct1::PlantBomb);
  t.op("RunBack", &CutsceneAct1::RunBack);
  t.op("BlastDoor", &CutsceneAct1::BlastDoor);
  t.op("End", &CutsceneAct1::End);
}

TORVANE_DEFINE_TYPE(CutsceneAct1)

}  // namespace torvane
