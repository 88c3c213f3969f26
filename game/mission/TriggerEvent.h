#pragma once
// A trigger volume that scripts a mission: when the player walks in it reports an objective, fires
// its listeners, switches objects on and off and removes itself, or offers the interact button for
// a hold-to-complete interaction (planting or defusing a bomb).
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"

namespace torvane {

class TriggerEvent : public engine::Behaviour {
  TORVANE_COMPONENT(TriggerEvent, engine::Behaviour)
 public:
  enum class TriggerAction : std::int32_t { Default = 0, Cutscene = 1, Action = 2, Interact = 3 };
  enum class InteractionType : std::int32_t { None = 0, BombPlant = 1, BlowFire = 2, BombDiffuse = 3 };

  static constexpr int kHoldSteps = 100;

  std::shared_ptr<const engine::Sprite> interactImage;  // icon put on the interact button
  InteractionType interactionType = InteractionType::None;
  std::vector<engine::Ref<engine::GameObject>> enableObjects;   // switched on when used up
  std::vector<engine::Ref<engine::GameObject>> disableObjects;  // switched off when used up
  engine::EventList events;                                     // fired when the trigger acts
  int interactCount = kHoldSteps;                               // hold steps still needed
  bool inProgress = false;                                      // the interact button is held
  float next = 0;                                               // game time of the next hold step
  float stayTime = 0;                                           // seconds between hold steps (whole 1/60 s frames)
  engine::Ref<engine::GameObject> interactionFiller;            // progress filler while holding

  TriggerAction action() const { return triggerAction; }
  void setAction(TriggerAction a) { triggerAction = a; }

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void update() override;

  // Start and cancel holding the interact button (called by the mission controller).
  void Interact(engine::GameObject* filler);
  void InteractOff();
  // The hold has run out.
  void InteractionComplete();
  void EnableDisable();
  void SetStayTime(float seconds) { stayTime = seconds; }
  void DestroyMapMarker() {}

  static void reflect(engine::TypeBuilder<TriggerEvent>& t);

 private:
  TriggerAction triggerAction = TriggerAction::Default;  // what entering the volume does

  void holdStep();
  double stepPeriod() const;
  void useUp();
  static bool isPlayer(const engine::Collider& other);
};

}  // namespace torvane

TORVANE_ENUM(torvane::TriggerEvent::TriggerAction, {torvane::TriggerEvent::TriggerAction::Default, "Default"},
             {torvane::TriggerEvent::TriggerAction::Cutscene, "Cutscene"},
             {torvane::TriggerEvent::TriggerAction::Action, "Action"},
             {torvane::TriggerEvent::TriggerAction::Interact, "Interact"})
TORVANE_ENUM(torvane::TriggerEvent::InteractionType, {torvane::TriggerEvent::InteractionType::None, "None"},
             {torvane::TriggerEvent::InteractionType::BombPlant, "BombPlant"},
             {torvane::TriggerEvent::InteractionType::BlowFire, "BlowFire"},
             {torvane::TriggerEvent::InteractionType::BombDiffuse, "BombDiffuse"})
