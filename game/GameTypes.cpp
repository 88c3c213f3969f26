/*
 * Fills the one type registry from separate lists: registerAllTypes runs the engine's and the
 * kits' lists first, then registerGameTypes adds the game's folder by folder.
 */
#include "GameTypes.h"

#include <mutex>

#include "adsdk/AdSdkTypes.h"
#include "engine/EngineTypes.h"
#include "engine/Reflection.h"
#include "linktext/LinkTextTypes.h"
#include "rating/RatingTypes.h"
#include "shooter/ShooterTypes.h"
#include "touch/TouchTypes.h"
#include "tween/TweenTypes.h"

namespace torvane {

void registerGameTypes(engine::TypeRegistry& registry) {
  registerCoreTypes(registry);
  registerMissionTypes(registry);
  registerMenusTypes(registry);
  registerAdsTypes(registry);
  registerActorsTypes(registry);
  registerStoryTypes(registry);
  registerPropsTypes(registry);
}

void registerAllTypes() {
  // The first call does the work; a thread that calls meanwhile waits for it, so every return
  // finds the registry filled. Should a list throw, the next call runs them again.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    engine::registerEngineTypes(registry);
    engine::registerWorldTypes(registry);
    shooter::registerShooterTypes(registry);
    touch::registerTouchTypes(registry);
    tween::registerTweenTypes(registry);
    rating::registerRatingTypes(registry);
    linktext::registerLinkTextTypes(registry);
    adsdk::registerAdSdkTypes(registry);
    registerGameTypes(registry);
  });
}

}  // namespace torvane
