#include "mission/TriggerEvent.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/world/Collider.h"
#include "mission/GamePlay.h"
#include "mission/LevelChecks.h"

namespace torvane {

bool TriggerEvent::isPlayer(const engine::Collider& other) { return other.gameObject().compareTag("Player"); }

void TriggerEvent::onTriggerEnter(engine::Collider& other) {
  if (!isPlayer(other)) return;
  switch (triggerAction) {
    case TriggerAction::Default:
      events.invoke();
      useUp();
      break;
    case TriggerAction::Cutscene:
    case TriggerAction::Action:
      GamePlay::instance->ObjectiveAcheived(gameObject().name());
      events.invoke();
      useUp();
      break;
    case TriggerAction::Interact:
      GamePlay::instance->ShowInteractBtn(gameObject(), interactImage, interactionType);
      break;
  }
}

void TriggerEvent::onTriggerExit(engine::Collider& other) {
  if (isPlayer(other) && triggerAction == TriggerAction::Interact) GamePlay::instance->HideInteractBtn();
}

// A trigger acts once: it switches its lists and goes.
void TriggerEvent::useUp() {
  EnableDisable();
  engine().destroy(gameObject());
}

void TriggerEvent::EnableDisable() {
  for (const auto& object : enableObjects)
    if (object) object->setActive(true);
  for (const auto& object : disableObjects)
    if (object) object->setActive(false);
}

void TriggerEvent::Interact(engine::GameObject* filler) {
  if (!interactionFiller && filler) {
    interactionFiller.reset(filler);
    filler->setActive(true);
  }
  inProgress = true;
}

namespace {
constexpr double kStepFrame = 1.0 / 60.0;
// Game-clock slack when comparing with the next step's time, which is kept in single precision.
constexpr double kClockSlack = 1e-4;
}  // namespace

// The time between hold steps on the game clock: `stayTime` rounded up to whole frames of 1/60 s,
// which is how far apart the steps fall at 60 frames per second (two frames for a bomb's 0.03 s).
double TriggerEvent::stepPeriod() const {
  const double frames = std::ceil(static_cast<double>(stayTime) / kStepFrame - kClockSlack);
  return std::max(1.0, frames) * kStepFrame;
}

// The hold advances on the game clock: every step whose time has come runs, so a slow frame rate
// takes as long to fill as a fast one. A new hold (the count still full) starts from now, so a
// hold's first step comes on its first frame whatever the clock read when it last ran.
void TriggerEvent::update() {
  if (!inProgress) return;
  const double now = engine().time();
  if (interactCount == kHoldSteps && now >= next) next = static_cast<float>(now);
  while (inProgress && interactCount > 0 && now + kClockSlack >= next) {
    const float due = next;
    holdStep();
    next = static_cast<float>(due + stepPeriod());
  }
}

// One step of the hold: the count goes down, the filler shows what is left, the last step completes.
void TriggerEvent::holdStep() {
  interactCount -= 1;
  if (interactionFiller)
    if (auto* image = interactionFiller->getComponent<engine::Image>())
      image->setFillAmount(static_cast<float>(interactCount) / kHoldSteps);
  if (interactCount <= 0) InteractionComplete();
}

void TriggerEvent::InteractOff() {
  inProgress = false;
  interactCount = kHoldSteps;
  if (engine::GameObject* filler = interactionFiller.get()) {
    if (auto* image = filler->getComponent<engine::Image>()) image->setFillAmount(1);
    filler->setActive(false);
    interactionFiller.reset();
  }
}

void TriggerEvent::InteractionComplete() {
  if (engine::GameObject* filler = interactionFiller.get()) {
    filler->setActive(false);
    if (engine::Transform* parent = filler->transform().parent()) parent->gameObject().setActive(false);
  }
  GamePlay::instance->InteractionComplete();
  GamePlay::instance->ObjectiveAcheived(gameObject().name());
  EnableDisable();
  events.invoke();
  engine().destroy(gameObject());
}

void TriggerEvent::reflect(engine::TypeBuilder<TriggerEvent>& t) {
  t.field("triggerAction", &TriggerEvent::triggerAction);
  t.field("interactImage", &TriggerEvent::interactImage);
  t.field("interactionType", &TriggerEvent::interactionType);
  t.field("enableObjects", &TriggerEvent::enableObjects);
  t.field("disableObjects", &TriggerEvent::disableObjects);
  t.field("events", &TriggerEvent::events);
  t.state("interactCount", &TriggerEvent::interactCount);
  t.state("inProgress", &TriggerEvent::inProgress);
  t.state("next", &TriggerEvent::next);
  t.field("stayTime", &TriggerEvent::stayTime);
  t.field("interactionFiller", &TriggerEvent::interactionFiller);
  t.op("Interact", &TriggerEvent::Interact);
  t.op("InteractOff", &TriggerEvent::InteractOff);
  t.op("InteractionComplete", &TriggerEvent::InteractionComplete);
  t.op("EnableDisable", &TriggerEvent::EnableDisable);
  t.op("SetStayTime", &TriggerEvent::SetStayTime);
  t.op("DestroyMapMarker", &TriggerEvent::DestroyMapMarker);
  t.check(checks::triggerCollider);
}

TORVANE_DEFINE_TYPE(TriggerEvent)

}  // namespace torvane
