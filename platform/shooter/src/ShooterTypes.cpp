/*
 * Adds the shooter's component types to the registry it is given, in a single call. Components
 * such as Projectile, Surface and WeaponBehaviour describe their fields in their own reflect
 * methods, and this list is where they are handed over by type. A new component needs its header
 * included and its own add line here. The demo components RangeDemoHooks and RicochetDemo are not
 * part of the list.
 */
#include "shooter/ShooterTypes.h"

#include "engine/Component.h"
#include "shooter/BulletCamera.h"
#include "shooter/BulletDecal.h"
#include "shooter/CameraControl.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Footsteps.h"
#include "shooter/Grenade.h"
#include "shooter/HealthPickup.h"
#include "shooter/LookController.h"
#include "shooter/NPCBodyPart.h"
#include "shooter/NPCBrain.h"
#include "shooter/NPCDamage.h"
#include "shooter/NPCModelMotion.h"
#include "shooter/NPCSounds.h"
#include "shooter/ObjectPool.h"
#include "shooter/PlayerMovement.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/Projectile.h"
#include "shooter/Surface.h"
#include "shooter/WaypointGroup.h"
#include "shooter/WeaponBehaviour.h"
#include "shooter/WeaponMotion.h"

namespace shooter {

void registerShooterTypes(engine::TypeRegistry& r) {
  r.add<BulletCamera>();
  r.add<BulletDecal>();
  r.add<CameraControl>();
  r.add<ExplosiveObject>();
  r.add<FPSPlayer>();
  r.add<Grenade>();
  r.add<HealthPickup>();
  r.add<LookController>();
  r.add<NPCBodyPart>();
  r.add<NPCBrain>();
  r.add<NPCDamage>();
  r.add<ObjectPool>();
  r.add<PlayerMovement>();
  r.add<PlayerWeapons>();
  r.add<Projectile>();
  r.add<WaypointGroup>();
  r.add<WeaponBehaviour>();
  r.add<WeaponMotion>();
  r.add<Surface>();
  r.add<NPCSounds>();
  r.add<NPCModelMotion>();
  r.add<Footsteps>();
}

}  // namespace shooter
