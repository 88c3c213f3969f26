/*
 * Samples collider shapes into world-space triangles and derives a vertical blocking volume from
 * those same triangles. Boxes and round shapes are generated point by point, while meshes are
 * copied with their indices shifted. The blocker takes its height range from the lowest and
 * highest vertex and its footprint from the convex hull of the vertices seen from above. Output is
 * appended, so one mesh can gather many shapes.
 */
#include "ShapeTriangles.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "BulletConvert.h"

namespace engine::physics::detail {

namespace {

constexpr int kRoundSegments = 12;  // around the axis
constexpr int kRoundRings = 6;      // pole to pole

Vec3 apply(const btTransform& t, Vec3 p) { return toGlm(t * toBt(p)); }

void appendBox(Vec3 h, const btTransform& world, TriangleMesh& out) {
  std::array<Vec3, 8> corner;
  // Bits 0, 1 and 2 of i pick the signs of x, y and z, so corner 5 is (+x, -y, +z). The face table
  // below depends on this numbering.
  for (int i = 0; i < 8; ++i)
    corner[i] = apply(world, {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Each face as a quad (a, b, c, d), counter-clockwise seen from outside.
  constexpr int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4},
                               {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
  for (const auto& f : faces) {
    out.addTriangle(corner[f[0]], corner[f[1]], corner[f[2]]);
    out.addTriangle(corner[f[0]], corner[f[2]], corner[f[3]]);
  }
}

// A sphere split at the equator and pulled apart by `stretch` (a capsule's straight part). Rings run
// from the top pole to the bottom one; the azimuth turns from +X towards +Z.
void appendRound(float radius, float stretch, const btTransform& world, TriangleMesh& out) {
  constexpr float pi = glm::pi<float>();
  std::vector<std::array<Vec3, kRoundSegments>> rings;
  auto addRing = [&](int ring, float yOffset) {
    float polar = pi * float(ring) / kRoundRings;
    std::array<Vec3, kRoundSegments> pts;
    for (int s = 0; s < kRoundSegments; ++s) {
      float azimuth = 2.0f * pi * float(s) / kRoundSegments;
      float ringRadius = radius * std::sin(polar);
      pts[s] = apply(world, {ringRadius * std::cos(azimuth), radius * std::cos(polar) + yOffset,
                             ringRadius * std::sin(azimuth)});
    }
    rings.push_back(pts);
  };
  for (int r = 0; r <= kRoundRings / 2; ++r) addRing(r, 0.5f * stretch);
  // A sphere resumes at ring 4, as ring 3, the equator, is already there: 7 rings. A capsule
  // repeats the equator lower down, giving 8, and the band between the two copies is its straight
  // part.
  for (int r = kRoundRings / 2 + (stretch > 0.0f ? 0 : 1); r <= kRoundRings; ++r) addRing(r, -0.5f * stretch);
  auto addIfSolid = [&](Vec3 a, Vec3 b, Vec3 c) {
    // At the top pole the whole ring is one point, so the first triangle of each quad there has no
    // area and is dropped.
    if (glm::length(glm::cross(b - a, c - a)) > 1e-8f) out.addTriangle(a, b, c);
  };
  for (std::size_t r = 0; r + 1 < rings.size(); ++r)
    for (int s = 0; s < kRoundSegments; ++s) {
      int n = (s + 1) % kRoundSegments;
      addIfSolid(rings[r][s], rings[r][n], rings[r + 1][n]);
      addIfSolid(rings[r][s], rings[r + 1][n], rings[r + 1][s]);
    }
}

void appendMesh(const TriangleMesh& mesh, const btTransform& world, TriangleMesh& out) {
  // Taken before the vertices go in: with 100 already in the output, index 2 becomes 102.
  auto base = std::uint32_t(out.vertices.size());
  for (const auto& v : mesh.vertices) out.vertices.push_back(apply(world, v));
  for (auto index : mesh.indices) out.indices.push_back(base + index);
}

// Monotone chain: after sorting, one sweep builds one side of the hull and a sweep back builds the
// other. Needs at least one point, as size() - 1 would wrap on an empty list. The cross test with
// <= 0 also drops repeated points and points along an edge.
std::vector<Vec3> convexHullXZ(std::vector<Vec3> points) {
  std::sort(points.begin(), points.end(),
            [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
  auto cross = [](Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vec3> hull(2 * points.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The limit t stops this sweep from popping points of the finished first side.
  for (std::size_t i = points.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The sweep back ends on the starting point, which is already first in the list.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

}  // namespace

void appendTriangles(const Shape& shape, const btTransform& world, TriangleMesh& out) {
  switch (shape.type) {
    case ShapeType::Box: appendBox(shape.halfExtents, world, out); break;
    case ShapeType::Sphere: appendRound(shape.radius, 0.0f, world, out); break;
    case ShapeType::Capsule:
      appendRound(shape.radius, std::max(0.0f, shape.height - 2.0f * shape.radius), world, out);
      break;
    case ShapeType::Mesh:
      if (shape.mesh) appendMesh(*shape.mesh, world, out);
      break;
  }
}

std::optional<NavBlocker> blockerFor(const Shape& shape, const btTransform& world) {
  if (shape.type == ShapeType::Mesh) return std::nullopt;
  TriangleMesh surface;
  appendTriangles(shape, world, surface);
  NavBlocker blocker;
  blocker.minY = blocker.maxY = surface.vertices.front().y;
  for (const auto& v : surface.vertices) {
    blocker.minY = std::min(blocker.minY, v.y);
    blocker.maxY = std::max(blocker.maxY, v.y);
  }
  blocker.footprint = convexHullXZ(surface.vertices);
  // A shape seen edge-on from above collapses to a line, whose hull has two points and encloses
  // nothing.
  if (blocker.footprint.size() < 3) return std::nullopt;
  return blocker;
}

}  // namespace engine::physics::detail
