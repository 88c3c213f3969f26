/*
 * Adds the prop behaviours to the type registry that the caller passes in. A new behaviour needs
 * two edits here, its include and its own add line.
 */
#include "GameTypes.h"

#include "engine/Component.h"
#include "props/Destruction.h"
#include "props/DestroyObject.h"
#include "props/DisableObject.h"
#include "props/EdgeClimbTriggerActivate.h"
#include "props/EnableDisableObjects.h"
#include "props/LightBlink.h"
#include "props/LookAtTarget.h"
#include "props/MoveForward.h"
#include "props/MoveOnTimeScale.h"
#include "props/NewBehaviourScript.h"
#include "props/OnTrigger.h"
#include "props/Oscillation.h"
#include "props/PlayAnimOnKeyUp.h"
#include "props/RandomAnimation.h"
#include "props/RandomMeshPoint.h"
#include "props/RotateAround.h"
#include "props/RunAnimation.h"
#include "props/SimpleFPSController.h"
#include "props/SkyboxRotation.h"
#include "props/StartingWeapons.h"
#include "props/TestCompression.h"
#include "props/TestVertexColors.h"
#include "props/WeaponInHand.h"
#include "props/WeaponPickup.h"

namespace torvane {

// The function template add is given each class as its type argument, which is why the full
// headers are included. Includes and add lines match one to one, though in a different order, so
// compare them by name. A class missing from this list would still compile, but this function
// would not register it.
void registerPropsTypes(engine::TypeRegistry& r) {
  r.add<WeaponPickup>();
  r.add<WeaponInHand>();
  r.add<StartingWeapons>();
  r.add<Oscillation>();
  r.add<MoveForward>();
  r.add<MoveOnTimeScale>();
  r.add<SkyboxRotation>();
  r.add<LightBlink>();
  r.add<RandomAnimation>();
  r.add<RunAnimation>();
  r.add<PlayAnimOnKeyUp>();
  r.add<DestroyObject>();
  r.add<DisableObject>();
  r.add<EnableDisableObjects>();
  r.add<EdgeClimbTriggerActivate>();
  r.add<OnTrigger>();
  r.add<SimpleFPSController>();
  r.add<TestVertexColors>();
  r.add<TestCompression>();
  r.add<NewBehaviourScript>();
  r.add<LookAtTarget>();
  r.add<RotateAround>();
  r.add<Destruction>();
  r.add<RandomMeshPoint>();
}

}  // namespace torvane
