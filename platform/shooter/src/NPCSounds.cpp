/*
 * Plays an NPC's voice and the player's hit feedback by comparing brain state, hit points and
 * death with the values seen last frame. Nothing calls in on a hit: update notices the change,
 * plays the sound, then stores the new values for the next comparison.
 */
#include "shooter/NPCSounds.h"

#include "engine/Engine.h"
#include "shooter/NPCDamage.h"
#include "shooter/PositionalAudio.h"

namespace shooter {

void NPCSounds::reflect(engine::TypeBuilder<NPCSounds>& t) {
  t.field("alertSound", &NPCSounds::alertSound)
      .field("alertSound2", &NPCSounds::alertSound2)
      .field("painSound", &NPCSounds::painSound)
      .field("dyingSound", &NPCSounds::dyingSound)
      .field("hitConfirmSound", &NPCSounds::hitConfirmSound)
      .field("killConfirmSound", &NPCSounds::killConfirmSound)
      .field("barkSeconds", &NPCSounds::barkSeconds);
}

// Takes the present values as the baseline, so that an NPC enabled already fighting, hurt or dead
// makes no sound for it.
void NPCSounds::onEnable() {
  const auto* brain = getComponent<NPCBrain>();
  const auto* damage = getComponent<NPCDamage>();
  lastState_ = brain ? brain->state : NPCState::Idle;
  lastHitPoints_ = damage ? damage->hitPoints : 0;
  wasDead_ = damage && damage->dead;
}

void NPCSounds::say(const std::shared_ptr<const engine::AudioClip>& clip) {
  playSoundAt(engine(), clip, transform().position() + engine::Vec3(0, 1.6f, 0), SoundSettings{0.8f});
}

void NPCSounds::update() {
  const auto* brain = getComponent<NPCBrain>();
  const auto* damage = getComponent<NPCDamage>();
  const double now = engine().time();
  if (brain) {
    const bool fighting = brain->state == NPCState::Chase || brain->state == NPCState::Attack;
    const bool wasFighting = lastState_ == NPCState::Chase || lastState_ == NPCState::Attack;
    // Going from Chase to Attack or back is one fight and gives no new bark. An entry within
    // barkSeconds of the last bark stays silent and is not made up later.
    if (fighting && !wasFighting && now >= nextBark_ && !(damage && damage->dead)) {
      say(barks_++ % 2 == 0 || !alertSound2 ? alertSound : alertSound2);
      nextBark_ = now + barkSeconds;
    }
    lastState_ = brain->state;
  }
  if (!damage) return;
  const SoundSettings confirm{0.6f, 0};  // the player hears it wherever the soldier is
  if (damage->dead && !wasDead_) {
    say(dyingSound);
    playSoundAt(engine(), killConfirmSound, transform().position(), confirm);
  } else if (!damage->dead && damage->hitPoints < lastHitPoints_) {
    say(painSound);
    playSoundAt(engine(), hitConfirmSound, transform().position(), confirm);
  }
  wasDead_ = damage->dead;
  lastHitPoints_ = damage->hitPoints;
}

TORVANE_DEFINE_TYPE(NPCSounds)

}  // namespace shooter
