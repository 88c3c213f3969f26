/*
 * Gives the range targets their shared scoring, hit sound and break effect. Points go to the
 * mission through GamePlay::instance, which must exist by the time a target scores. The sound and
 * the effect are separate steps, so that a derived target can choose where the debris appears,
 * while DamageTarget does both at the target itself.
 */
#include "actors/ArcherTargetParent.h"

#include "actors/Spawning.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "mission/GamePlay.h"

namespace torvane {

namespace {
constexpr int kScoreReward = 0;          // reward id of the mission score
constexpr double kBreakEffectSeconds = 3;  // debris and bursts go after this, so they do not pile up
}

// Pure virtual in the header to make the class abstract, yet still defined, because every derived
// destructor calls it.
ArcherTargetParent::~ArcherTargetParent() = default;

void ArcherTargetParent::AddScore(int score) { GamePlay::instance->Reward(kScoreReward, score); }

void ArcherTargetParent::LoseScore(int loseAmount) { GamePlay::instance->LoseMoney(loseAmount); }

void ArcherTargetParent::DamageTarget(engine::AudioSource* audioSource) {
  playHitSound(audioSource);
  leaveBreakEffectAt(transform().position());
}

void ArcherTargetParent::playHitSound(engine::AudioSource* audioSource) const {
  if (audioSource) audioSource->PlayOneShot(soundFX, 1);
}

void ArcherTargetParent::leaveBreakEffectAt(engine::Vec3 position) const {
  if (breakEffect) engine().destroy(instantiateKeepingRotation(engine(), *breakEffect, position), kBreakEffectSeconds);
}

// With no object, or one without an audio source, the hit is silent but the break effect still
// appears.
void ArcherTargetParent::damageTargetOp(engine::GameObject* withAudio) {
  DamageTarget(withAudio ? withAudio->getComponent<engine::AudioSource>() : nullptr);
}

void ArcherTargetParent::reflect(engine::TypeBuilder<ArcherTargetParent>& t) {
  t.field("isTarget", &ArcherTargetParent::isTarget);
  t.field("loseScore", &ArcherTargetParent::loseScore);
  t.field("soundFX", &ArcherTargetParent::soundFX);
  t.field("breakEffect", &ArcherTargetParent::breakEffect);
  t.op("AddScore", &ArcherTargetParent::AddScore);
  t.op("LoseScore", &ArcherTargetParent::LoseScore);
  t.op("DamageTarget", &ArcherTargetParent::damageTargetOp);
}

TORVANE_DEFINE_TYPE(ArcherTargetParent)

}  // namespace torvane
