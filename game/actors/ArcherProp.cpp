#include "actors/ArcherProp.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"

namespace torvane {

void ArcherProp::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Usable")) return;
  if (loseScore)
    LoseScore(scoreEffect);
  else
    AddScore(scoreEffect);
}

void ArcherProp::reflect(engine::TypeBuilder<ArcherProp>&) {}

TORVANE_DEFINE_TYPE(ArcherProp)

}  // namespace torvane
