/*
 * Plays and counts ricochets at most once a second of engine time. A call at 5.0 sets quietUntil
 * to 6.0, and calls before then are dropped without being counted.
 */
#include "shooter/demo/RicochetDemo.h"

#include "shooter/PositionalAudio.h"

namespace shooter {

void RicochetDemo::reflect(engine::TypeBuilder<RicochetDemo>& t) {
  t.field("sound", &RicochetDemo::sound);
  t.field("ricochets", &RicochetDemo::ricochets);
  t.field("quietUntil", &RicochetDemo::quietUntil);
  t.op("Ricochet", &RicochetDemo::Ricochet);
}

void RicochetDemo::Ricochet() {
  const float now = static_cast<float>(engine().time());
  if (now < quietUntil) return;
  quietUntil = now + 1;
  ++ricochets;
  playSoundAt(engine(), sound, transform().position(), SoundSettings{1.0f});
}

TORVANE_DEFINE_TYPE(RicochetDemo)

}  // namespace shooter
