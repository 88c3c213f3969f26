/*
 * Exposes a decal's size, color, alpha and sprite as named fields for reflection.
 */
#include "engine/scene/Decal.h"

namespace engine {

void Decal::reflect(TypeBuilder<Decal>& t) {
  t.field("size", &Decal::size).field("color", &Decal::color).field("alpha", &Decal::alpha).field("sprite", &Decal::sprite);
}

TORVANE_DEFINE_TYPE(Decal)

}  // namespace engine
