/*
 * Adds SingltonClass and SoundManager to the type registry the caller passes in.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "core/SingltonClass.h"
#include "core/SoundManager.h"

namespace torvane {

void registerCoreTypes(engine::TypeRegistry& r) {
  r.add<SingltonClass>();
  r.add<SoundManager>();
}

}  // namespace torvane
