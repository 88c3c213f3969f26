/*
 * Copies the editor's lines into a shared Dialogues object and passes it, with the zone's markers
 * and animator, to the dialogue runner when the player enters. The zone's object is then switched
 * off but not destroyed, because the runner holds it as the trigger: it asks speakerNamed while
 * filming lines and calls EnableDisable, then InvokeFunction, at the end.
 */
#include "story/DialogueEvent.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/world/Collider.h"
#include "story/DialogueEventManager.h"

namespace torvane {

void DialogueEvent::Speaker::reflect(engine::RecordBuilder<Speaker>& r) {
  r.field("actor", &Speaker::actor).field("cameraPosition", &Speaker::cameraPosition).field("animator", &Speaker::animator);
}

void DialogueEvent::start() { buildLines(); }

// Each call fills a new object and publishes it only when complete, so a list already handed to
// the runner is not altered if start runs later.
void DialogueEvent::buildLines() {
  auto lines = std::make_shared<Dialogues>();
  lines->dialogue.resize(dialogue.size());
  for (std::size_t i = 0; i < dialogue.size(); ++i) {
    lines->dialogue[i].actor = dialogue[i].actor;
    lines->dialogue[i].dialogMsg = dialogue[i].dialogMsg;
  }
  dialoguesInstance = std::move(lines);
}

void DialogueEvent::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // A zone switched on with the player already in it is entered before its first frame.
  if (!dialoguesInstance) buildLines();
  // The three markers are dereferenced and must be set; the animator goes as a pointer and may be
  // null, which the runner tests before playing it.
  DialogueEventManager::instance->StartDialogue(dialoguesInstance, *playerPosition, *playerCameraPosition,
                                                *otherCameraPosition, gameObject(), otherModelAnimator.get());
  gameObject().setActive(false);
}

void DialogueEvent::EnableDisable() {
  for (const auto& object : enableObjects)
    if (object) object->setActive(true);
  // Runs second, so an object named in both lists ends up off.
  for (const auto& object : disableObjects)
    if (object) object->setActive(false);
}

void DialogueEvent::InvokeFunction() { events.invoke(); }

// Names must match exactly, and the first of two equal ones wins. The runner tests for "Player"
// beforehand, so a further speaker of that name is not used; null makes it film from
// otherCameraPosition.
const DialogueEvent::Speaker* DialogueEvent::speakerNamed(const std::string& actor) const {
  for (const Speaker& speaker : otherSpeakers)
    if (speaker.actor == actor) return &speaker;
  return nullptr;
}

void DialogueEvent::reflect(engine::TypeBuilder<DialogueEvent>& t) {
  t.field("playerPosition", &DialogueEvent::playerPosition);
  t.field("playerCameraPosition", &DialogueEvent::playerCameraPosition);
  t.field("otherCameraPosition", &DialogueEvent::otherCameraPosition);
  t.field("otherModelAnimator", &DialogueEvent::otherModelAnimator);
  t.field("dialogue", &DialogueEvent::dialogue);
  t.state("dialoguesInstance", &DialogueEvent::dialoguesInstance);
  t.field("enableObjects", &DialogueEvent::enableObjects);
  t.field("disableObjects", &DialogueEvent::disableObjects);
  t.field("events", &DialogueEvent::events);
  t.field("otherSpeakers", &DialogueEvent::otherSpeakers);
  t.op("EnableDisable", &DialogueEvent::EnableDisable);
  t.op("InvokeFunction", &DialogueEvent::InvokeFunction);
}

TORVANE_DEFINE_TYPE(DialogueEvent)

}  // namespace torvane
