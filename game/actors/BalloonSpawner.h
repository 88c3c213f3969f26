#pragma once
// A balloon launcher: every `delay` seconds of game time it lets a balloon go from one of its
// launch points (template and point picked at random), gives it the lift `direction` and lets it
// live `destroyAfterTime` seconds.
#include <memory>
#include <vector>

#include "engine/Component.h"

namespace torvane {

class BalloonSpawner : public engine::Behaviour {
  TORVANE_COMPONENT(BalloonSpawner, engine::Behaviour)
 public:
  std::vector<std::shared_ptr<const engine::Template>> balloons;
  std::vector<engine::Ref<engine::Transform>> throwPoints;
  float destroyAfterTime = 7;
  engine::Vec3 direction{0, 0.8f, 0};  // lift in units of world gravity
  float delay = 5;
  float next = 1;  // game-clock time of the next balloon

  void update() override;
  static void reflect(engine::TypeBuilder<BalloonSpawner>& t);

 private:
  void releaseBalloon();
};

}  // namespace torvane
