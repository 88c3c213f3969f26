#pragma once
// The dialogue runner, one in the gameplay scene: it owns the dialogue panel and films the
// conversations of the dialogue zones with the cutscene camera. While a conversation runs the
// view is in the dialogue mode (touch controls and crosshair away, the cutscene camera live from
// fixed points); each line is typed out character by character, the camera cuts to whoever
// speaks, the speaker plays "Chat", and the next button comes once the line is complete. After
// the last line the zone's name counts as an achieved objective, the zone switches its lists and
// fires its events, it is destroyed and the player has control back.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "story/Dialogues.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace torvane {

class DialogueEvent;

class DialogueEventManager : public engine::Behaviour {
  TORVANE_COMPONENT(DialogueEventManager, engine::Behaviour)
 public:
  static constexpr double kTypingStep = 0.02;  // seconds of game time a character

  static engine::Ref<DialogueEventManager> instance;

  engine::Ref<engine::GameObject> mainCamera;
  engine::Ref<engine::GameObject> cutsceneCamera;
  engine::Ref<engine::GameObject> dialogPanel;
  engine::Ref<engine::Text> dialogText;  // where the lines are typed
  engine::Ref<engine::GameObject> nextbtn;  // its press calls NextDialogue
  std::shared_ptr<Dialogues> dialoguesInstance;
  engine::Ref<engine::Transform> playerPosition;
  engine::Ref<engine::Transform> playerCameraPosition;
  engine::Ref<engine::Transform> otherCameraPosition;
  engine::Ref<engine::GameObject> dialogTrigger;
  engine::Ref<engine::Animator> playerAnimator;
  engine::Ref<engine::Animator> otherModelAnimator;
  int currentDialog = 0;  // the next line to play
  engine::Ref<engine::Text> speakerName;  // optional: shows who speaks the line

  void StartDialogue(std::shared_ptr<Dialogues> dialogue, engine::Transform& playerPosition,
                     engine::Transform& playerCameraPosition, engine::Transform& otherCameraPosition,
                     engine::GameObject& trigger, engine::Animator* otherModelAnimator);
  void NextDialogue();
  void End();
  engine::Routine TextTyping(std::string msg);

  // A conversation is running.
  bool talking() const { return static_cast<bool>(dialoguesInstance) && static_cast<bool>(dialogTrigger); }

  void awake() override;
  static void reflect(engine::TypeBuilder<DialogueEventManager>& t);

 private:
  void cutTo(const engine::Transform& cameraPoint, engine::Animator* speaker);
  void filmLine(const Dialogues::Dialogue& line);
  void putModelBack();
  DialogueEvent* zone() const;

  // Where the player cutscene model hangs under its parent when no conversation shows it.
  engine::Vec3 modelRestPosition_{0, 0, 0};
  engine::Quat modelRestRotation_{1, 0, 0, 0};
};

}  // namespace torvane
