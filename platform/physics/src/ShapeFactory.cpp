/*
 * Turns collider descriptions into Bullet shapes and works out how a body's mass spreads over
 * several of them. Sizes and mesh indices are checked before a shape is built, and a bad one
 * leaves as std::invalid_argument. The mass side works on shapes that are already built: volumes
 * set the mass shares, the shares set the centre of mass, and the inertia comes last because it is
 * taken about that centre.
 */
#include "ShapeFactory.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "BulletConvert.h"

namespace engine::physics::detail {

namespace {

constexpr float kDefaultMargin = 0.04f;

// The negated test also refuses NaN, for which value > 0 is false.
void requirePositive(float value, const char* what) {
  if (!(value > 0.0f)) throw std::invalid_argument(std::string("collider ") + what + " must be positive");
}

std::unique_ptr<btCollisionShape> buildBox(Vec3 halfExtents) {
  requirePositive(std::min({halfExtents.x, halfExtents.y, halfExtents.z}), "half extents");
  auto box = std::make_unique<btBoxShape>(toBt(halfExtents));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one to stay box-shaped.
  float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
  // A smallest half extent of 0.1 gives a margin of 0.025; from 0.16 upwards the full 0.04
  // applies.
  box->setMargin(std::min(kDefaultMargin, 0.25f * smallest));
  return box;
}

BuiltShape buildMesh(const std::shared_ptr<const TriangleMesh>& mesh) {
  if (!mesh || mesh->indices.size() < 3 || mesh->indices.size() % 3 != 0)
    throw std::invalid_argument("mesh collider needs whole triangles");
  for (auto index : mesh->indices)
    if (index >= mesh->vertices.size()) throw std::invalid_argument("mesh collider index out of range");
  btIndexedMesh part;
  part.m_numTriangles = int(mesh->triangleCount());
  // The part borrows the mesh's buffers, so the mesh must outlive the shape and its vectors must
  // not be resized meanwhile.
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->indices.data());
  part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
  part.m_numVertices = int(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->vertices.data());
  part.m_vertexStride = sizeof(Vec3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  auto array = std::make_unique<btTriangleIndexVertexArray>();
  array->addIndexedMesh(part, PHY_INTEGER);
  BuiltShape built;
  // The constructor builds its tree from the triangles, so the array has to be filled by now.
  built.shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
  built.meshInterface = std::move(array);
  return built;
}

float volumeOf(const Shape& shape) {
  constexpr float pi = glm::pi<float>();
  switch (shape.type) {
    case ShapeType::Box: return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
    case ShapeType::Sphere: return 4.0f / 3.0f * pi * shape.radius * shape.radius * shape.radius;
    case ShapeType::Capsule: {
      float r = shape.radius;
      // Height runs from tip to tip: radius 0.5 and height 2 leave a cylinder of 1 and a volume of
      // about 1.31. A height below the diameter counts as a sphere.
      float cylinder = std::max(0.0f, shape.height - 2.0f * r);
      return pi * r * r * cylinder + 4.0f / 3.0f * pi * r * r * r;
    }
    case ShapeType::Mesh: return 0.0f;
  }
  return 0.0f;
}

glm::mat3 rotationMatrix(const btTransform& t) {
  const btMatrix3x3& b = t.getBasis();
  glm::mat3 m;
  // glm indexes by column first and Bullet by row first; without the swap this would be the
  // inverse rotation.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) m[col][row] = b[row][col];
  return m;
}

}  // namespace

BuiltShape buildShape(const Shape& shape) {
  BuiltShape built;
  switch (shape.type) {
    case ShapeType::Box: built.shape = buildBox(shape.halfExtents); break;
    case ShapeType::Sphere:
      requirePositive(shape.radius, "radius");
      built.shape = std::make_unique<btSphereShape>(shape.radius);
      break;
    case ShapeType::Capsule:
      requirePositive(shape.radius, "radius");
      requirePositive(shape.height, "height");
      built.shape = std::make_unique<btCapsuleShape>(shape.radius,
                                                     std::max(0.0f, shape.height - 2.0f * shape.radius));
      break;
    case ShapeType::Mesh: return buildMesh(shape.mesh);
  }
  return built;
}

MassProperties massProperties(std::span<const MassPart> parts, float mass) {
  MassProperties result;
  float totalVolume = 0.0f;
  for (const auto& part : parts) totalVolume += volumeOf(*part.desc);
  // Without volume or mass to share out, the centre of mass stays at the body's origin and the
  // inertia is that of a solid sphere of radius 1: 4 for a mass of 10. The floor keeps it above
  // zero.
  if (parts.empty() || !(totalVolume > 0.0f) || !(mass > 0.0f)) {
    result.inertia = Vec3(std::max(mass, 1e-3f) * 0.4f);
    return result;
  }
  for (const auto& part : parts)
    result.centerOfMass += toGlm(part.local.getOrigin()) * (volumeOf(*part.desc) / totalVolume);

  glm::mat3 tensor(0.0f);
  for (const auto& part : parts) {
    float partMass = mass * volumeOf(*part.desc) / totalVolume;
    btVector3 local;
    part.shape->calculateLocalInertia(partMass, local);
    glm::mat3 rot = rotationMatrix(part.local);
    glm::mat3 own = rot * glm::mat3(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z()) * glm::transpose(rot);
    Vec3 d = toGlm(part.local.getOrigin()) - result.centerOfMass;
    // Parallel axis theorem: moves the part's inertia from its own centre to the body's. Two equal
    // parts at x = -1 and x = 1 sharing a mass of 10 add 5 each to y and z, and nothing to x.
    glm::mat3 shift = partMass * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
    tensor += own + shift;
  }
  result.inertia = {tensor[0][0], tensor[1][1], tensor[2][2]};
  return result;
}

}  // namespace engine::physics::detail
