/*
 * Plays a ricochet sound at its own position, at most once per second of engine time.
 */
#include "demo/RicochetDemo.h"

#include "engine/Engine.h"
#include "shooter/PositionalAudio.h"

namespace demo {

void RicochetDemo::reflect(engine::TypeBuilder<RicochetDemo>& t) {
  t.field("sound", &RicochetDemo::sound);
  t.state("ricochets", &RicochetDemo::ricochets);
  t.state("quietUntil", &RicochetDemo::quietUntil);
  t.op("Ricochet", &RicochetDemo::Ricochet);
}

void RicochetDemo::Ricochet() {
  const float now = static_cast<float>(engine().time());
  // Calls at 5.0, 5.4 and 6.0 count as two: the middle one is dropped uncounted.
  if (now < quietUntil) return;
  quietUntil = now + 1;
  ++ricochets;
  shooter::playSoundAt(engine(), sound, transform().position(), shooter::SoundSettings{1.0f});
}

TORVANE_DEFINE_TYPE(RicochetDemo)

}  // namespace demo
