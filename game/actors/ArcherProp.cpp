#include "actors/ArcherProp.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/world/Collider.h"

namespace torvane {

void ArcherProp::onTriggerEnter(engine::Collider& other) { usableIn(other); }

// An arrow reaches into the board in the physics step before the framework sticks it and retags
// it "Usable", so it is counted when it is first seen retagged, once.
void ArcherProp::onTriggerStay(engine::Collider& other) { usableIn(other); }

void ArcherProp::usableIn(engine::Collider& other) {
  if (!other.gameObject().compareTag("Usable")) return;
  std::erase_if(counted_, [](const engine::Ref<engine::Collider>& arrow) { return !arrow; });
  if (std::find(counted_.begin(), counted_.end(), &other) != counted_.end()) return;
  counted_.emplace_back(&other);
  if (loseScore)
    LoseScore(scoreEffect);
  else
    AddScore(scoreEffect);
}

void ArcherProp::reflect(engine::TypeBuilder<ArcherProp>&) {}

TORVANE_DEFINE_TYPE(ArcherProp)

}  // namespace torvane
