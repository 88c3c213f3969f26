/*
 * Adds RatingPrompt, the kit's one component type, to the given registry.
 */
#include "rating/RatingTypes.h"

#include "engine/Component.h"
#include "rating/RatingPrompt.h"

namespace rating {

void registerRatingTypes(engine::TypeRegistry& r) { r.add<RatingPrompt>(); }

}  // namespace rating
