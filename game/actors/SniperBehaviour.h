#pragma once
// A sniper's laser sight: a line from the sniper to an aim point that slides after its target, so
// the player sees where the sniper aims before the shot. Needs a two-point line on its own object.
#include "engine/Component.h"

namespace engine {
class LineRenderer;
}

namespace torvane {

class SniperBehaviour : public engine::Behaviour {
  TORVANE_COMPONENT(SniperBehaviour, engine::Behaviour)
 public:
  static constexpr float kFollowRate = 2;     // of the remaining gap per second
  static constexpr float kSnapDistance = 0.05f;

  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::Transform> target;  // what the sniper aims at
  engine::Vec3 attackPosition{0, 0, 0};   // the aim point

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<SniperBehaviour>& t);

 private:
  bool sniperIsDead() const;
};

}  // namespace torvane
