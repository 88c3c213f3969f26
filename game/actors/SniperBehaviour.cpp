#include "actors/SniperBehaviour.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/LineRenderer.h"
#include "shooter/NPCDamage.h"

namespace torvane {

void SniperBehaviour::start() {
  lineRenderer.reset(getComponent<engine::LineRenderer>());
  if (target) attackPosition = target->position();
}

// The aim point closes a share of the gap each frame and snaps on once within 5 cm. A sniper that
// has died aims no more: its laser goes out.
void SniperBehaviour::update() {
  if (!target) return;
  if (sniperIsDead()) {
    lineRenderer->setEnabled(false);
    return;
  }
  const engine::Vec3 aim = target->position();
  if (glm::length(aim - attackPosition) > kSnapDistance) {
    const float share = std::min(1.0f, kFollowRate * static_cast<float>(engine().deltaTime()));
    attackPosition += (aim - attackPosition) * share;
  } else {
    attackPosition = aim;
  }
  lineRenderer->SetPosition(0, attackPosition);
  lineRenderer->SetPosition(1, transform().position());
}

bool SniperBehaviour::sniperIsDead() const {
  const auto* npc = gameObject().getComponentInParent<shooter::NPCDamage>();
  return npc && npc->dead;
}

void SniperBehaviour::reflect(engine::TypeBuilder<SniperBehaviour>& t) {
  t.state("lineRenderer", &SniperBehaviour::lineRenderer);
  t.field("target", &SniperBehaviour::target);
  t.state("attackPosition", &SniperBehaviour::attackPosition);
}

TORVANE_DEFINE_TYPE(SniperBehaviour)

}  // namespace torvane
