#pragma once
// A dialogue zone: a trigger volume holding a conversation's lines and its camera points. When the
// player walks in, the zone hands its lines to the dialogue runner and switches itself off (it
// fires once); when the conversation is over the runner reports the zone's name as an achieved
// objective, has the zone switch its lists and fire its event list, and destroys it.
//
// Lines of "Player" are spoken by the player's cutscene model, filmed from `playerCameraPosition`;
// other lines by the other character, filmed from `otherCameraPosition`. A zone may name further
// speakers in `otherSpeakers` (a third character in the conversation): a line whose actor is one of
// their names is filmed from that speaker's camera point and animates that speaker.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "story/Dialogues.h"

namespace engine {
class Animator;
}

namespace torvane {

class DialogueEvent : public engine::Behaviour {
  TORVANE_COMPONENT(DialogueEvent, engine::Behaviour)
 public:
  // One line of the editor list.
  struct Dialogue {
    std::string actor;
    std::string dialogMsg;

    static void reflect(engine::RecordBuilder<Dialogue>& r) {
      r.field("actor", &Dialogue::actor).field("dialogMsg", &Dialogue::dialogMsg);
    }
  };

  // A further speaker of the conversation, by the actor name its lines carry.
  struct Speaker {
    std::string actor;
    engine::Ref<engine::Transform> cameraPosition;
    engine::Ref<engine::Animator> animator;

    static void reflect(engine::RecordBuilder<Speaker>& r);
  };

  engine::Ref<engine::Transform> playerPosition;        // where the player's cutscene model stands
  engine::Ref<engine::Transform> playerCameraPosition;  // the camera while the player speaks
  engine::Ref<engine::Transform> otherCameraPosition;   // the camera while the other character speaks
  engine::Ref<engine::Animator> otherModelAnimator;
  std::vector<Dialogue> dialogue;
  std::shared_ptr<Dialogues> dialoguesInstance;  // built on the first frame from `dialogue`
  std::vector<engine::Ref<engine::GameObject>> enableObjects;   // on when the conversation ends
  std::vector<engine::Ref<engine::GameObject>> disableObjects;  // off when it ends
  engine::EventList events;                                     // fired when it ends
  std::vector<Speaker> otherSpeakers;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  void EnableDisable();
  void InvokeFunction();

  // The further speaker whose lines carry `actor`, or none.
  const Speaker* speakerNamed(const std::string& actor) const;

  static void reflect(engine::TypeBuilder<DialogueEvent>& t);

 private:
  void buildLines();
};

}  // namespace torvane
