#include "actors/LandObject.h"

#include "engine/Engine.h"
#include "engine/world/Collision.h"
#include "engine/world/Rigidbody.h"

namespace torvane {

void LandObject::start() { rb.reset(getComponent<engine::Rigidbody>()); }

// The speed it came down with: the impact speed against the platform.
void LandObject::onCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject().compareTag("Platform")) return;
  engine().log().info(collision.relativeSpeed < kSafeSpeed ? "Landed safely" : "Crashed");
}

void LandObject::reflect(engine::TypeBuilder<LandObject>& t) { t.state("rb", &LandObject::rb); }

TORVANE_DEFINE_TYPE(LandObject)

}  // namespace torvane
