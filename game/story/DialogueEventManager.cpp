#include "story/DialogueEventManager.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "mission/GamePlay.h"
#include "story/DialogueEvent.h"

namespace torvane {

engine::Ref<DialogueEventManager> DialogueEventManager::instance;

namespace {

constexpr const char* kTypingRoutine = "TextTyping";
constexpr const char* kPlayer = "Player";
constexpr const char* kTalking = "Chat";
constexpr double kTimeEpsilon = 1e-9;

// One character of a UTF-8 text: its bytes and its length in 16-bit units (2 beyond the basic
// plane). A byte that starts no valid sequence counts as a character of its own.
struct Glyph {
  std::size_t bytes;
  int units;
};

std::vector<Glyph> glyphsOf(const std::string& text) {
  std::vector<Glyph> glyphs;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    for (std::size_t k = 1; k < length; ++k)
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) length = 1;
    glyphs.push_back({length, length == 4 ? 2 : 1});
    i += length;
  }
  return glyphs;
}

}  // namespace

void DialogueEventManager::awake() { instance.reset(this); }

DialogueEvent* DialogueEventManager::zone() const {
  return dialogTrigger ? dialogTrigger->getComponent<DialogueEvent>() : nullptr;
}

void DialogueEventManager::StartDialogue(std::shared_ptr<Dialogues> dialogue, engine::Transform& playerPosition_,
                                         engine::Transform& playerCameraPosition_, engine::Transform& otherCameraPosition_,
                                         engine::GameObject& trigger, engine::Animator* otherModelAnimator_) {
  dialoguesInstance = std::move(dialogue);
  playerPosition.reset(&playerPosition_);
  playerCameraPosition.reset(&playerCameraPosition_);
  otherCameraPosition.reset(&otherCameraPosition_);
  dialogTrigger.reset(&trigger);
  dialogPanel->setActive(true);

  engine::GameObject& model = *GamePlay::instance->playerCutsceneModel;
  playerAnimator = model.getComponent<engine::Animator>();
  modelRestPosition_ = model.transform().localPosition();
  modelRestRotation_ = model.transform().localRotation();
  model.transform().setPositionAndRotation(playerPosition_.position(), playerPosition_.rotation());
  model.setActive(true);

  otherModelAnimator.reset(otherModelAnimator_);
  cutsceneCamera->transform().setPositionAndRotation(playerCameraPosition_.position(), playerCameraPosition_.rotation());
  // The dialogue view: the cutscene camera live and still, the first-person camera, the touch
  // controls and the crosshair away.
  GamePlay::instance->viewModes().enter(ViewMode::Dialogue);
  NextDialogue();
}

void DialogueEventManager::NextDialogue() {
  stopRoutine(kTypingRoutine);
  if (!dialoguesInstance || currentDialog >= static_cast<int>(dialoguesInstance->dialogue.size())) {
    End();
    return;
  }
  const Dialogues::Dialogue line = dialoguesInstance->dialogue[static_cast<std::size_t>(currentDialog)];
  filmLine(line);
  // Hidden before the typing starts, so that an empty line, complete at once, shows it.
  nextbtn->setActive(false);
  ++currentDialog;
  startRoutine(kTypingRoutine, TextTyping(line.dialogMsg));
}

void DialogueEventManager::filmLine(const Dialogues::Dialogue& line) {
  if (speakerName) speakerName->setText(line.actor);
  if (line.actor == kPlayer) {
    cutTo(*playerCameraPosition, playerAnimator.get());
  } else if (const DialogueEvent* event = zone(); event && event->speakerNamed(line.actor)) {
    const DialogueEvent::Speaker& speaker = *event->speakerNamed(line.actor);
    cutTo(*speaker.cameraPosition, speaker.animator.get());
  } else {
    cutTo(*otherCameraPosition, otherModelAnimator.get());
  }
}

void DialogueEventManager::cutTo(const engine::Transform& cameraPoint, engine::Animator* speaker) {
  cutsceneCamera->transform().setPositionAndRotation(cameraPoint.position(), cameraPoint.rotation());
  if (speaker) speaker->Play(kTalking);
}

engine::Routine DialogueEventManager::TextTyping(std::string msg) {
  dialogText->setText("");
  const std::vector<Glyph> glyphs = glyphsOf(msg);
  const double started = engine().time();
  std::size_t shown = 0, bytes = 0;
  int units = 0;
  for (;;) {
    if (shown >= glyphs.size()) {
      nextbtn->setActive(true);
      co_return;
    }
    // Character k (counted in 16-bit units) is due k steps after the start; a frame longer than a
    // step shows every character due by then, so a line of n units is complete n steps in.
    co_await engine::WaitForSeconds{started + (units + glyphs[shown].units) * kTypingStep - engine().time()};
    const double now = engine().time() + kTimeEpsilon;
    while (shown < glyphs.size() && started + (units + glyphs[shown].units) * kTypingStep <= now) {
      units += glyphs[shown].units;
      bytes += glyphs[shown].bytes;
      ++shown;
    }
    dialogText->setText(msg.substr(0, bytes));
  }
}

void DialogueEventManager::End() {
  currentDialog = 0;
  stopRoutine(kTypingRoutine);
  GamePlay& mission = *GamePlay::instance;
  // The view is handed back first: an event of the zone may start a camera-animation cutscene,
  // which needs the cutscene camera's animation controller running again.
  mission.viewModes().leave(ViewMode::Dialogue);
  putModelBack();
  dialogPanel->setActive(false);
  // The conversation is over before its zone's events run (one of them may start the next).
  const engine::Ref<engine::GameObject> trigger = std::exchange(dialogTrigger, {});
  dialoguesInstance.reset();
  if (!trigger) return;
  mission.ObjectiveAcheived(trigger->name());
  if (DialogueEvent* event = trigger->getComponent<DialogueEvent>()) {
    event->EnableDisable();
    event->InvokeFunction();
  }
  engine().destroy(*trigger);
}

// The model goes back, hidden, to where it hangs under the player: the conversation put it at
// the zone's marker.
void DialogueEventManager::putModelBack() {
  engine::GameObject& model = *GamePlay::instance->playerCutsceneModel;
  model.setActive(false);
  model.transform().setLocalPosition(modelRestPosition_);
  model.transform().setLocalRotation(modelRestRotation_);
}

void DialogueEventManager::reflect(engine::TypeBuilder<DialogueEventManager>& t) {
  t.field("mainCamera", &DialogueEventManager::mainCamera);
  t.field("cutsceneCamera", &DialogueEventManager::cutsceneCamera);
  t.field("dialogPanel", &DialogueEventManager::dialogPanel);
  t.field("dialogText", &DialogueEventManager::dialogText);
  t.field("nextbtn", &DialogueEventManager::nextbtn);
  t.state("dialoguesInstance", &DialogueEventManager::dialoguesInstance);
  t.state("playerPosition", &DialogueEventManager::playerPosition);
  t.state("playerCameraPosition", &DialogueEventManager::playerCameraPosition);
  t.state("otherCameraPosition", &DialogueEventManager::otherCameraPosition);
  t.state("dialogTrigger", &DialogueEventManager::dialogTrigger);
  t.state("playerAnimator", &DialogueEventManager::playerAnimator);
  t.state("otherModelAnimator", &DialogueEventManager::otherModelAnimator);
  t.state("currentDialog", &DialogueEventManager::currentDialog);
  t.field("speakerName", &DialogueEventManager::speakerName);
  t.op("NextDialogue", &DialogueEventManager::NextDialogue);
  t.op("End", &DialogueEventManager::End);
}

TORVANE_DEFINE_TYPE(DialogueEventManager)

}  // namespace torvane
