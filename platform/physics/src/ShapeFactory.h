#pragma once
// Bullet shapes for colliders, and the mass properties of a body made of several of them.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <span>

#include "engine/physics/Types.h"

namespace engine::physics::detail {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> meshInterface;  // mesh shapes read their triangles here
};

// Throws std::invalid_argument for sizes that are not positive or a mesh without triangles.
BuiltShape buildShape(const Shape& shape);

struct MassPart {
  const btCollisionShape* shape;
  const Shape* desc;
  btTransform local;  // in the body's frame
};

struct MassProperties {
  Vec3 centerOfMass{0.0f};  // in the body's frame
  Vec3 inertia{1.0f};       // diagonal, about the centre of mass
};

// Mass spread over the parts by volume. The inertia keeps the diagonal of the full tensor, which
// is exact for parts aligned with the body and close enough for the rest.
MassProperties massProperties(std::span<const MassPart> parts, float mass);

}  // namespace engine::physics::detail
