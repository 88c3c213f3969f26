/*
 * Each entry by a collider tagged "Civilian" marks at most one matching objective done, so two
 * such objectives need two entries.
 */
#include "mission/ExtractionPoint.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "mission/GamePlay.h"

namespace torvane {

void ExtractionPoint::onTriggerEnter(engine::Collider& other) {
  if (other.gameObject().compareTag("Civilian")) GamePlay::instance->ObjectiveAcheived("Civilian");
}

void ExtractionPoint::reflect(engine::TypeBuilder<ExtractionPoint>&) {}

TORVANE_DEFINE_TYPE(ExtractionPoint)

}  // namespace torvane
