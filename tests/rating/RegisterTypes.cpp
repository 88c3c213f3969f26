/*
 * Fills the shared type registry, engine types first, then those of the rating kit.
 */
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"
#include "rating/RatingTypes.h"

namespace torvanetest {
void registerTypes() {
  engine::registerEngineTypes(engine::TypeRegistry::instance());
  rating::registerRatingTypes(engine::TypeRegistry::instance());
}
}  // namespace torvanetest
