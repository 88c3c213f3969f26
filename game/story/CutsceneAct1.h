#pragma once
// The first scripted act: an actor walks from its start point to the bomb spot, plants a time bomb,
// runs back to a safe point and the bomb goes off (blowing the door it was laid against). It starts
// on the first frame after its object is switched on and switches its object off 3 s after the
// blast. With no actor set, the mission controller's player cutscene model plays it and is
// returned, switched off, to where it stood.
#include <vector>

#include "engine/Component.h"

namespace engine {
class Animator;
}

namespace torvane {

class CutsceneAct1 : public engine::Behaviour {
  TORVANE_COMPONENT(CutsceneAct1, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> actor;          // empty: the player cutscene model
  std::vector<engine::Ref<engine::Transform>> waypoint;  // [0] start, [1] bomb spot, [2] where to run back to
  engine::Ref<engine::Animator> animator;         // the actor's, fetched on the first frame
  engine::Ref<engine::GameObject> timeBombPrefab;  // off until the run back; carries an ExplosiveObject
  engine::Ref<engine::GameObject> brokenDoor;
  engine::Vec3 previousActorPosition{0, 0, 0};
  bool phase1 = false;  // walking to the bomb spot
  bool phase2 = false;  // running back

  void start() override;
  void update() override;

  void Stop();
  void PlantBomb();
  void RunBack();
  void BlastDoor();
  void End();

  static void reflect(engine::TypeBuilder<CutsceneAct1>& t);
};

}  // namespace torvane
