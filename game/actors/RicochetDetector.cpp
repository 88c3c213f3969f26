/*
 * Plays a random ricochet sound and uses `allowRico` as a gate, which the routine closes before
 * the sound and reopens after its wait.
 */
#include "actors/RicochetDetector.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"

namespace torvane {

void RicochetDetector::Ricochet() {
  if (allowRico) startRoutine("AllowRicochet", AllowRicochet());
}

engine::Routine RicochetDetector::AllowRicochet() {
  auto* audio = getComponent<engine::AudioSource>();
  if (!audio) throw engine::NullReference("'" + gameObject().name() + "' has no audio source for its ricochets");
  if (sounds.empty()) throw engine::NullReference("'" + gameObject().name() + "' has no ricochet sounds");
  // Lowered only after both checks, so a throw above does not leave the gate shut for good.
  allowRico = false;
  // The upper bound is exclusive: three sounds give 0, 1 or 2.
  const int pick = engine().random().range(0, static_cast<int>(sounds.size()));
  audio->PlayOneShot(sounds[static_cast<std::size_t>(pick)], 1);
  co_await engine::WaitForSeconds{kQuietSeconds};
  allowRico = true;
}

void RicochetDetector::reflect(engine::TypeBuilder<RicochetDetector>& t) {
  t.field("sounds", &RicochetDetector::sounds);
  t.state("allowRico", &RicochetDetector::allowRico);
  t.op("Ricochet", &RicochetDetector::Ricochet);
}

TORVANE_DEFINE_TYPE(RicochetDetector)

}  // namespace torvane
