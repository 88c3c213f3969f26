/*
 * Builds triangle meshes and shape descriptions as plain data, leaving the checking of sizes to
 * whoever turns them into collision shapes.
 */
#include "engine/physics/Types.h"

namespace engine::physics {

// Adds three vertices of its own, so neighbouring triangles share none.
void TriangleMesh::addTriangle(Vec3 a, Vec3 b, Vec3 c) {
  auto base = std::uint32_t(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

// The other mesh must not be this one, since its vectors are read while these grow.
void TriangleMesh::append(const TriangleMesh& other) {
  auto base = std::uint32_t(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (auto index : other.indices) indices.push_back(base + index);
}

Shape Shape::box(Vec3 halfExtents) {
  Shape s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  return s;
}

Shape Shape::sphere(float radius) {
  Shape s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  return s;
}

// Height includes both round caps.
Shape Shape::capsule(float radius, float height) {
  Shape s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  return s;
}

Shape Shape::triangleMesh(std::shared_ptr<const TriangleMesh> mesh) {
  Shape s;
  s.type = ShapeType::Mesh;
  s.mesh = std::move(mesh);
  return s;
}

}  // namespace engine::physics
