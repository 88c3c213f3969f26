/*
 * Adds the advertising controller to the registry the caller passes in.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "ads/GoogleAdMobController.h"

namespace torvane {

void registerAdsTypes(engine::TypeRegistry& r) {
  r.add<GoogleAdMobController>();
}

}  // namespace torvane
