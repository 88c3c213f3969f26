/*
 * Picks the surface kind of an object. An explicit Surface found through its parents wins over the
 * guesses: body parts, players and civilians are flesh, explosive objects are metal, and the rest
 * is dirt.
 */
#include "shooter/Surface.h"

#include "engine/GameObject.h"
#include "shooter/ExplosiveObject.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCBodyPart.h"

namespace shooter {

void Surface::reflect(engine::TypeBuilder<Surface>& t) { t.field("kind", &Surface::kind); }

SurfaceKind surfaceOf(const engine::GameObject& object) {
  if (const auto* surface = object.getComponentInParent<Surface>()) return surface->kind;
  if (object.getComponent<NPCBodyPart>() || object.getComponentInParent<FPSPlayer>() || object.compareTag("Civilian"))
    return SurfaceKind::Flesh;
  if (object.getComponentInParent<ExplosiveObject>()) return SurfaceKind::Metal;
  return SurfaceKind::Dirt;
}

TORVANE_DEFINE_TYPE(Surface)

}  // namespace shooter
