#pragma once
// The attacker camera: on request it shows a hostile NPC for 4 seconds from a viewpoint fixed to
// that NPC, in an inset of the HUD. Requests during a showing are ignored. The camera rides on the
// NPC (it is made the NPC's child); should the NPC be destroyed meanwhile, the showing ends at once
// and the camera is kept for the next one.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace torvane {

class AttackIndicator : public engine::Behaviour {
  TORVANE_COMPONENT(AttackIndicator, engine::Behaviour)
 public:
  static constexpr double kShowSeconds = 4;

  engine::Ref<engine::GameObject> indicatorCamera;  // holds the second camera; off between showings
  bool allowCamera = true;                          // false while a showing is under way
  engine::Ref<engine::GameObject> insetFrame;       // the HUD's frame around the inset, shown with it

  // Shows the NPC that `target` (one of its body parts) belongs to.
  void StartAttackIndicatorCamera(engine::GameObject* target);
  engine::Routine StayCameraRoutine();

  void lateUpdate() override;
  static void reflect(engine::TypeBuilder<AttackIndicator>& t);

 private:
  void show(bool on);
  void endShowing();
  void keepCameraFrom(engine::GameObject& dying);
};

}  // namespace torvane
