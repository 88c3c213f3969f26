#include "actors/AttackIndicator.h"

#include "engine/Engine.h"
#include "mission/GamePlay.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"

namespace torvane {

void AttackIndicator::StartAttackIndicatorCamera(engine::GameObject* target) {
  if (!allowCamera || !target || !indicatorCamera) return;
  auto* part = target->getComponent<shooter::NPCBodyPart>();
  shooter::NPCBrain* brain = part ? part->owner() : nullptr;
  if (!brain) return;
  engine::GameObject& npc = brain->gameObject();
  auto* damage = npc.getComponent<shooter::NPCDamage>();
  if (!damage || !damage->indicatorCameraAnchor) return;
  const engine::Transform& anchor = damage->indicatorCameraAnchor->transform();
  engine::Transform& camera = indicatorCamera->transform();
  camera.setParent(&npc.transform());
  camera.setPositionAndRotation(anchor.position(), anchor.rotation());
  show(true);
  startRoutine("StayCameraRoutine", StayCameraRoutine());
}

engine::Routine AttackIndicator::StayCameraRoutine() {
  allowCamera = false;
  co_await engine::WaitForSeconds{kShowSeconds};
  endShowing();
}

void AttackIndicator::endShowing() {
  if (indicatorCamera) indicatorCamera->transform().setParent(nullptr);
  show(false);
  allowCamera = true;
}

// Destroying the NPC takes its children along, the camera too: a copy of the camera made before
// the end of the frame takes its place, and the showing ends. A camera already gone (destroyed
// after this check in some frame) ends the showing too, and later requests are not shown.
void AttackIndicator::lateUpdate() {
  if (allowCamera) return;
  if (indicatorCamera && !indicatorCamera->isDestroyPending()) return;
  if (indicatorCamera) keepCameraFrom(*indicatorCamera);
  stopRoutine("StayCameraRoutine");
  endShowing();
}

void AttackIndicator::keepCameraFrom(engine::GameObject& dying) {
  engine::GameObject* copy = engine().instantiate(dying, dying.transform().position(), dying.transform().rotation());
  if (!copy) return;
  copy->setName(dying.name());
  copy->setActive(false);
  indicatorCamera.reset(copy);
}

// The inset is a view of its own beside the play view, on the mission's stack of views.
void AttackIndicator::show(bool on) {
  if (indicatorCamera) indicatorCamera->setActive(on);
  if (insetFrame) insetFrame->setActive(on);
  if (!GamePlay::instance) return;
  if (on)
    GamePlay::instance->viewModes().enter(ViewMode::AttackerCamera);
  else
    GamePlay::instance->viewModes().leave(ViewMode::AttackerCamera);
}

void AttackIndicator::reflect(engine::TypeBuilder<AttackIndicator>& t) {
  t.field("indicatorCamera", &AttackIndicator::indicatorCamera, engine::FieldUse::Both);
  t.state("allowCamera", &AttackIndicator::allowCamera);
  t.field("insetFrame", &AttackIndicator::insetFrame);
  t.op("StartAttackIndicatorCamera", &AttackIndicator::StartAttackIndicatorCamera);
}

TORVANE_DEFINE_TYPE(AttackIndicator)

}  // namespace torvane
