/*
 * Shows a flat mark on a surface and fades it out with age. place() poses the quad, notes the time
 * and shows it fully opaque; update() then derives alpha from the age each frame, hands it to the
 * renderer, and gives the object up once nothing is left to see.
 */
#include "shooter/BulletDecal.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/MeshRenderer.h"
#include "shooter/ObjectPool.h"

namespace shooter {

using engine::Vec3;

namespace {
constexpr float kLift = 0.01f;  // off the surface, so that it is not hidden in it
}

void BulletDecal::reflect(engine::TypeBuilder<BulletDecal>& t) {
  t.field("position", &BulletDecal::position);
  t.field("normal", &BulletDecal::normal);
  t.field("size", &BulletDecal::size);
  t.field("alpha", &BulletDecal::alpha);
  t.field("lifeSeconds", &BulletDecal::lifeSeconds);
  t.field("fadeSeconds", &BulletDecal::fadeSeconds);
  t.state("placedAt", &BulletDecal::placedAt);
}

void BulletDecal::place(Vec3 point, Vec3 surfaceNormal, engine::Transform* surface) {
  position = point;
  normal = glm::length(surfaceNormal) > 1e-5f ? glm::normalize(surfaceNormal) : Vec3(0, 1, 0);
  alpha = 1;
  placedAt = static_cast<float>(engine().time());
  engine::Transform& t = transform();
  // Detached first, so that a reused decal takes its position and scale in world terms and not
  // relative to the surface it last sat on.
  t.setParent(nullptr);
  // A quad faces −Z: turn its back away from the surface.
  t.setPositionAndRotation(point + normal * kLift, engine::lookRotation(-normal));
  t.setLocalScale({size, size, 1});
  // Parented only after it has been posed, so that the mark then moves along with the surface.
  if (surface) t.setParent(surface, true);
  showAlpha();
}

void BulletDecal::update() {
  const float age = static_cast<float>(engine().time()) - placedAt;
  // With lifeSeconds 10 and fadeSeconds 2, an age of 11 gives 0.5; before 10 the value is negative
  // and the clamp below holds alpha at 1. Without a fade time the division is avoided and the mark
  // goes out in one step.
  const float faded = fadeSeconds > 0 ? (age - lifeSeconds) / fadeSeconds : (age >= lifeSeconds ? 1.0f : 0.0f);
  alpha = std::clamp(1.0f - faded, 0.0f, 1.0f);
  showAlpha();
  if (alpha > 0) return;
  if (ObjectPool* pool = ObjectPool::find(engine())) pool->release(gameObject());
  else engine().destroy(gameObject());
}

void BulletDecal::showAlpha() {
  if (auto* renderer = getComponent<engine::MeshRenderer>()) renderer->color.a = alpha;
}

TORVANE_DEFINE_TYPE(BulletDecal)

}  // namespace shooter
