/*
 * Passes points from scene events straight to the mission: AddScore pays under reward id 0, the
 * same id ArcherTargetParent uses, and LoseScore takes them through LoseMoney.
 */
#include "actors/ArcheryTargetBehaviour.h"

#include "engine/Engine.h"
#include "mission/GamePlay.h"

namespace torvane {

void ArcheryTargetBehaviour::AddScore(int score) { GamePlay::instance->Reward(0, score); }

void ArcheryTargetBehaviour::LoseScore(int loseAmount) { GamePlay::instance->LoseMoney(loseAmount); }

void ArcheryTargetBehaviour::reflect(engine::TypeBuilder<ArcheryTargetBehaviour>& t) {
  t.op("AddScore", &ArcheryTargetBehaviour::AddScore);
  t.op("LoseScore", &ArcheryTargetBehaviour::LoseScore);
}

TORVANE_DEFINE_TYPE(ArcheryTargetBehaviour)

}  // namespace torvane
