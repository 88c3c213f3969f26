#pragma once
// Clips the drawing of its element's children (and of the element itself) to the element's
// rectangle, and lets pointer presses reach them only inside it: the viewport of a scroll view.
// Masks inside masks clip to where both overlap. Elements wholly outside are not drawn at all.
#include "engine/Component.h"

namespace engine {

class RectMask : public Behaviour {
  TORVANE_COMPONENT(RectMask, Behaviour)
};

}  // namespace engine
