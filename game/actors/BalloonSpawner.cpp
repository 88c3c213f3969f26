#include "actors/BalloonSpawner.h"

#include "actors/BalloonBehaviour.h"
#include "actors/RandomPick.h"
#include "engine/Engine.h"

namespace torvane {

// The game clock does not restart with a scene: a `next` that has passed lets the first balloon
// go on the first frame.
void BalloonSpawner::update() {
  if (engine().time() > next) releaseBalloon();
}

void BalloonSpawner::releaseBalloon() {
  engine::GameObject& balloon = launchCopy(engine(), balloons, throwPoints, "balloon templates");
  engine().destroy(balloon, destroyAfterTime);
  if (auto* lift = balloon.getComponentInChildren<BalloonBehaviour>(true)) lift->direction = direction;
  next = static_cast<float>(engine().time()) + delay;
}

void BalloonSpawner::reflect(engine::TypeBuilder<BalloonSpawner>& t) {
  t.field("balloons", &BalloonSpawner::balloons);
  t.field("throwPoints", &BalloonSpawner::throwPoints);
  t.field("destroyAfterTime", &BalloonSpawner::destroyAfterTime);
  t.field("direction", &BalloonSpawner::direction);
  t.field("delay", &BalloonSpawner::delay);
  t.field("next", &BalloonSpawner::next, engine::FieldUse::Both);
}

TORVANE_DEFINE_TYPE(BalloonSpawner)

}  // namespace torvane
