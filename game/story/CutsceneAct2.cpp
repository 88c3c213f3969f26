/*
 * Drives the act by two walks in update with two delayed calls between them. Reaching waypoint 1
 * clears phase1, sets the lock pose and queues UnlockDoor; that starts the door's animation and
 * queues MoveForward, which sets phase2. Reaching waypoint 2 runs End in the same frame. While the
 * lock is worked both flags are false, so update leaves the actor alone.
 */
#include "story/CutsceneAct2.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "story/ScriptedWalk.h"

namespace torvane {

namespace {

constexpr WalkLeg kToDoor{1, 1, 0.5f};
constexpr WalkLeg kThroughDoor{3, 2, 1.0f};
constexpr float kLockPose = 5;
constexpr double kUnlockDelay = 2;
constexpr double kMoveForwardDelay = 1;

}  // namespace

void CutsceneAct2::start() {
  animator = stageActor(*actor, *waypoint.at(0), previousActorPosition);
  phase1 = true;
}

void CutsceneAct2::update() {
  const float dt = static_cast<float>(engine().deltaTime());
  if (phase1 && walkStep(actor->transform(), animator.get(), transform(), waypoint.at(1)->position(), kToDoor, dt)) {
    Stop();
    // Has to follow Stop, which sets the same movement value to 0 and would wipe the pose if it
    // came second.
    setMovement(animator.get(), kLockPose);
    invoke(&CutsceneAct2::UnlockDoor, kUnlockDelay);
    phase1 = false;
  }
  if (phase2 && walkStep(actor->transform(), animator.get(), transform(), waypoint.at(2)->position(), kThroughDoor, dt)) {
    phase2 = false;
    Stop();
    End();
  }
}

void CutsceneAct2::UnlockDoor() {
  auto* opening = door->getComponent<engine::Animator>();
  if (!opening) throw engine::NullReference("the door '" + door->name() + "' has no animation controller");
  opening->setEnabled(true);
  // Ends the lock pose. The actor then stands for 1 s while the door opens, so the second walk
  // begins about 3 s after arrival (2 + 1).
  Stop();
  invoke(&CutsceneAct2::MoveForward, kMoveForwardDelay);
}

void CutsceneAct2::MoveForward() { phase2 = true; }

void CutsceneAct2::Stop() { setMovement(animator.get(), 0); }

void CutsceneAct2::End() {
  sendActorBack(*actor, previousActorPosition);
  gameObject().setActive(false);
}

void CutsceneAct2::reflect(engine::TypeBuilder<CutsceneAct2>& t) {
  t.field("actor", &CutsceneAct2::actor);
  t.field("waypoint", &CutsceneAct2::waypoint);
  t.state("animator", &CutsceneAct2::animator);
  t.field("door", &CutsceneAct2::door);
  t.state("previousActorPosition", &CutsceneAct2::previousActorPosition);
  t.state("phase1", &CutsceneAct2::phase1);
  t.state("phase2", &CutsceneAct2::phase2);
  t.op("UnlockDoor", &CutsceneAct2::UnlockDoor);
  t.op("MoveForward", &CutsceneAct2::MoveForward);
  t.op("Stop", &CutsceneAct2::Stop);
  t.op("End", &CutsceneAct2::End);
}

TORVANE_DEFINE_TYPE(CutsceneAct2)

}  // namespace torvane
