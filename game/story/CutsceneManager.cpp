/*
 * Plays a level's shots from one named routine and keeps the level and shot it is in for others to
 * read. At awake, lists found in level files overwrite their entries in cutsceneLevel; Execute
 * then starts the routine, which sets up each shot, waits, and switches objects off. A list that
 * runs out ends in Stop, which hands control to the mission controller; StopCutscene ends the
 * routine from outside and leaves the hand-back to its caller. Both switch the camera's animation
 * controller, held off during the shots, on again.
 */
#include "story/CutsceneManager.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"
#include "mission/GamePlay.h"
#include "story/LevelCutscene.h"

namespace torvane {

namespace {

constexpr const char* kRoutine = "CutsceneRoutine";

void switchAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool on) {
  // An empty slot is passed over: a list with a hole still plays to its end and hands back.
  for (const auto& object : objects)
    if (object) object->setActive(on);
}

}  // namespace

void CutsceneManager::Cutscene::reflect(engine::RecordBuilder<Cutscene>& r) {
  r.field("actor", &Cutscene::actor)
      .field("CamPosition", &Cutscene::CamPosition)
      .field("message", &Cutscene::message)
      .field("duration", &Cutscene::duration)
      .field("enableObjects", &Cutscene::enableObjects)
      .field("disableObjects", &Cutscene::disableObjects);
}

void CutsceneManager::CutsceneLevel::reflect(engine::RecordBuilder<CutsceneLevel>& r) {
  r.field("cutscenes", &CutsceneLevel::cutscenes);
}

// With three entries, levels 1 to 3 give a list while 0 and 4 give null. The pointer leads into
// cutsceneLevel and goes stale when that vector is resized, so it must not be kept across a wait.
const std::vector<CutsceneManager::Cutscene>* CutsceneManager::shotsOf(int level) const {
  if (level < 1 || level > static_cast<int>(cutsceneLevel.size())) return nullptr;
  return &cutsceneLevel[static_cast<std::size_t>(level - 1)].cutscenes;
}

void CutsceneManager::awake() { takeLevelFiles(); }

void CutsceneManager::takeLevelFiles() {
  for (const LevelCutscene* shots : engine().findObjectsOfType<LevelCutscene>(true)) {
    const int level = shots->levelNumber();
    if (level < 1) {
      engine().log().error("CutsceneManager: the shots on '" + shots->gameObject().name() + "' are in no level file");
      continue;
    }
    // Grows and never shrinks: level 5 on a vector of three adds entries for 4 and 5, and level 4,
    // left empty, still counts as having no cutscene.
    if (level > static_cast<int>(cutsceneLevel.size())) cutsceneLevel.resize(static_cast<std::size_t>(level));
    cutsceneLevel[static_cast<std::size_t>(level - 1)].cutscenes = shots->cutscenes;
  }
}

bool CutsceneManager::hasCutscene(int level) const {
  const std::vector<Cutscene>* shots = shotsOf(level);
  return shots && !shots->empty();
}

void CutsceneManager::Execute(int level) {
  // One list at a time: a second start replaces the list that was playing.
  stopRoutine(kRoutine);
  startRoutine(kRoutine, CutsceneRoutine(level));
  sceneStopped = false;
}

engine::Routine CutsceneManager::CutsceneRoutine(int level) {
  messagePanel->setActive(true);
  // A running animation controller could move the camera away from the marker a shot puts it at.
  setCameraAnimated(false);
  routineLevel_ = level;
  for (std::size_t i = 0;; ++i) {
    // Looked up at every shot: the list may be changed while it plays (by the driver, say).
    const std::vector<Cutscene>* shots = shotsOf(level);
    if (!shots || i >= shots->size()) break;
    routineShot_ = static_cast<int>(i);
    beginShot((*shots)[i]);
    const float hold = (*shots)[i].duration;
    // A shot of no length still lasts until the next frame.
    if (hold > 0)
      co_await engine::WaitForSeconds{hold};
    else
      co_await engine::NextFrame{};
    // Looked up afresh because the list may have been replaced or shortened during the wait; if
    // this shot is gone, nothing is switched off for it.
    if (const std::vector<Cutscene>* now = shotsOf(level); now && i < now->size()) switchAll((*now)[i].disableObjects, false);
  }
  // Cleared before Stop, so code reached through the hand-back already sees that no list is
  // playing.
  routineShot_ = -1;
  routineLevel_ = 0;
  if (!sceneStopped) Stop();
}

void CutsceneManager::beginShot(const Cutscene& shot) {
  engine::Transform& camera = cutsceneCamera->transform();
  if (shot.CamPosition) camera.setPosition(shot.CamPosition->position());
  // Aimed after the move, since the direction depends on where the camera now stands; a shot
  // without a marker turns the camera on the spot.
  if (shot.actor) camera.lookAt(shot.actor->transform().position());
  if (!shot.message.empty()) {
    if (auto* caption = messagePanel->getComponentInChildren<engine::Text>(true))
      caption->setText(shot.message);
    else  // the list plays on without its caption
      engine().log().error("CutsceneManager: the message panel '" + messagePanel->name() + "' has no text");
  }
  switchAll(shot.enableObjects, true);
}

void CutsceneManager::setCameraAnimated(bool animated) {
  if (auto* animator = cutsceneCamera->getComponent<engine::Animator>()) animator->setEnabled(animated);
}

void CutsceneManager::Stop() {
  messagePanel->setActive(false);
  cutsceneCamera->setActive(false);
  GamePlay::instance->SkipCutscene(true);
  setCameraAnimated(true);
}

void CutsceneManager::StopCutscene() {
  sceneStopped = true;
  messagePanel->setActive(false);
  cutsceneCamera->setActive(false);
  // The stopped routine never reaches its closing lines, so the level and shot are reset here.
  stopRoutine(kRoutine);
  routineShot_ = -1;
  routineLevel_ = 0;
  setCameraAnimated(true);
}

void CutsceneManager::reflect(engine::TypeBuilder<CutsceneManager>& t) {
  t.field("cutsceneCamera", &CutsceneManager::cutsceneCamera);
  t.field("messagePanel", &CutsceneManager::messagePanel);
  t.field("cutsceneLevel", &CutsceneManager::cutsceneLevel);
  t.state("sceneStopped", &CutsceneManager::sceneStopped);
  t.state("playingLevel", &CutsceneManager::routineLevel_);
  t.state("playingShot", &CutsceneManager::routineShot_);
  t.op("Execute", &CutsceneManager::Execute);
  t.op("Stop", &CutsceneManager::Stop);
  t.op("StopCutscene", &CutsceneManager::StopCutscene);
}

TORVANE_DEFINE_TYPE(CutsceneManager)

}  // namespace torvane
