/*
 * Supplies the two steps a wandering animal is built from: flipping between standing and walking,
 * and drawing a new heading. They are linked by `allowDir`, which the flip sets and the heading
 * step leaves alone, so the caller has to clear it once a direction is drawn.
 */
#include "actors/EnvironmentNPC.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/Assets.h"
#include "engine/world/CharacterController.h"

namespace torvane {

void EnvironmentNPC::ChangeState() {
  // Both phase flags start out false, so the first call takes the other branch and the animal
  // begins by standing.
  if (isIdle) {
    isIdle = false;
    isWalk = true;
    allowDir = true;
  } else {
    isIdle = true;
    isWalk = false;
    allowDir = false;
  }
}

// Yaw is drawn from 0 to 179 only. Kept level, pitch and roll take the x and z components of the
// current rotation read as degrees, which keeps the animal within a degree of level.
void EnvironmentNPC::ChangeDirection() {
  engine::Random& random = engine().random();
  const engine::Quat now = transform().rotation();
  const float yaw = static_cast<float>(random.range(0, 180));
  // For a pure pitch of 30 degrees the x component is sin 15°, about 0.26, so the new pitch is
  // 0.26 degrees.
  const float pitch = ignoreYAxis ? now.x : static_cast<float>(random.range(-45, 45));
  // Only the target heading is stored; the transform is not turned here.
  rot = engine::quatFromEuler({pitch, yaw, now.z});
}

void EnvironmentNPC::reflect(engine::TypeBuilder<EnvironmentNPC>& t) {
  t.field("mainModel", &EnvironmentNPC::mainModel);
  t.state("animator", &EnvironmentNPC::animator);
  t.state("controller", &EnvironmentNPC::controller);
  t.state("isWalk", &EnvironmentNPC::isWalk);
  t.state("isIdle", &EnvironmentNPC::isIdle);
  t.state("allowDir", &EnvironmentNPC::allowDir);
  t.field("ignoreYAxis", &EnvironmentNPC::ignoreYAxis);
  t.field("originalPos", &EnvironmentNPC::originalPos);
  t.field("x", &EnvironmentNPC::x);
  t.field("tempSpeed", &EnvironmentNPC::tempSpeed);
  t.field("dead", &EnvironmentNPC::dead);
  t.field("runSpeed", &EnvironmentNPC::runSpeed);
  t.field("dist", &EnvironmentNPC::dist);
  t.field("detectRange", &EnvironmentNPC::detectRange);
  t.field("lookat", &EnvironmentNPC::lookat);
  t.field("attackSound", &EnvironmentNPC::attackSound);
  t.field("walkSpeed", &EnvironmentNPC::walkSpeed);
  t.field("stateDelay", &EnvironmentNPC::stateDelay);
  t.field("next", &EnvironmentNPC::next, engine::FieldUse::Both);
  t.state("rot", &EnvironmentNPC::rot);
}

TORVANE_DEFINE_TYPE(EnvironmentNPC)

}  // namespace torvane
