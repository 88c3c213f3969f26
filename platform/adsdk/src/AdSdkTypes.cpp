/*
 * Adds the full-screen and the banner view components to the given type registry.
 */
#include "adsdk/AdSdkTypes.h"

#include "adsdk/HouseAdView.h"
#include "adsdk/HouseBannerView.h"
#include "engine/Reflection.h"

namespace adsdk {

void registerAdSdkTypes(engine::TypeRegistry& registry) {
  registry.add<HouseAdView>();
  registry.add<HouseBannerView>();
}

}  // namespace adsdk
