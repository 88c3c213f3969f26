/*
 * An empty registration that leaves the registry it receives unchanged.
 */
#include "tween/TweenTypes.h"

namespace tween {

void registerTweenTypes(engine::TypeRegistry&) {}

}  // namespace tween
