/*
 * Turns the object's mesh into world-space triangles with a running total of their areas, and
 * draws points from them. For each copy, start calls RandomPoint, which calls area, which calls
 * refresh; refresh rebuilds the lists from localTriangles when the object's matrix has changed.
 * The triangle and area lists match index for index, so they must be cleared and filled together.
 */
#include "props/RandomMeshPoint.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/model/Model.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/world/MeshCollider.h"

namespace torvane {

using engine::Vec3;

namespace {

// The rest-pose transform of every node of a model, in model space.
std::vector<engine::Mat4> restTransforms(const engine::Model& model) {
  std::vector<engine::Mat4> out(model.nodes.size(), engine::Mat4(1.0f));
  // A parent must come before its children in model.order, because a child multiplies its parent's
  // finished matrix.
  for (int index : model.order) {
    const engine::ModelNode& node = model.nodes[static_cast<std::size_t>(index)];
    const engine::Mat4 local = glm::translate(engine::Mat4(1.0f), node.translation) * glm::mat4_cast(node.rotation) *
                               glm::scale(engine::Mat4(1.0f), node.scale);
    out[static_cast<std::size_t>(index)] =
        node.parent < 0 ? local : out[static_cast<std::size_t>(node.parent)] * local;
  }
  return out;
}

// The fourth component of 1 makes the matrix's translation count, as a position needs.
Vec3 apply(const engine::Mat4& m, Vec3 p) { return Vec3(m * engine::Vec4(p, 1.0f)); }

}  // namespace

// Triangles in the object's local space. If the collider yields no mesh shape, its problem text is
// dropped and the model is used; with neither, the list is empty and the area is 0.
std::vector<RandomMeshPoint::Triangle> RandomMeshPoint::localTriangles() const {
  std::vector<Triangle> out;
  if (auto* collider = getComponent<engine::MeshCollider>()) {
    std::string problem;
    if (auto shape = collider->shapeAt(Vec3(1, 1, 1), problem); shape && shape->mesh) {
      const auto& mesh = *shape->mesh;
      // An incomplete last triple is left out: with 8 indices, i takes 0 and 3, and the last two
      // indices go unused.
      for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
        out.push_back({mesh.vertices[mesh.indices[i]] + collider->center, mesh.vertices[mesh.indices[i + 1]] + collider->center,
                       mesh.vertices[mesh.indices[i + 2]] + collider->center});
      return out;
    }
  }
  auto* renderer = getComponent<engine::ModelRenderer>();
  if (!renderer || !renderer->model) return out;
  const engine::Model& model = *renderer->model;
  const std::vector<engine::Mat4> nodes = restTransforms(model);
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const engine::ModelNode& node = model.nodes[n];
    if (node.mesh < 0) continue;
    // Skinned vertices are already placed in the bind pose.
    const engine::Mat4 at = node.skin >= 0 ? engine::Mat4(1.0f) : nodes[n];
    for (const engine::ModelPrimitive& p : model.meshes[static_cast<std::size_t>(node.mesh)].primitives)
      for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3)
        out.push_back({apply(at, p.vertices[p.indices[i]].position), apply(at, p.vertices[p.indices[i + 1]].position),
                       apply(at, p.vertices[p.indices[i + 2]].position)});
  }
  return out;
}

// The world triangles and their areas, worked out again whenever the object has moved.
void RandomMeshPoint::refresh() {
  const engine::Mat4 now = transform().localToWorldMatrix();
  // An empty list is rebuilt at each call. A filled one is kept until the matrix differs, so the
  // random draws of one scatter share a single build.
  if (now == placedAt_ && !cumulativeArea_.empty()) return;
  placedAt_ = now;
  world_.clear();
  cumulativeArea_.clear();
  float total = 0;
  for (const Triangle& t : localTriangles()) {
    const Triangle w{apply(now, t.a), apply(now, t.b), apply(now, t.c)};
    // Measured after the transform so that the object's scale counts. Edges of 3 and 4 at a right
    // angle give an area of 6.
    total += 0.5f * glm::length(glm::cross(w.b - w.a, w.c - w.a));
    world_.push_back(w);
    cumulativeArea_.push_back(total);
  }
}

float RandomMeshPoint::area() {
  refresh();
  return cumulativeArea_.empty() ? 0 : cumulativeArea_.back();
}

RandomMeshPoint::SurfacePoint RandomMeshPoint::RandomPoint() {
  const float total = area();
  if (total <= 0) return {transform().position(), transform().up()};
  engine::Random& random = engine().random();
  const float pick = random.range(0.0f, total);
  // Finds the first running total above the pick. Areas 1, 3 and 2 give totals 1, 4 and 6, so a
  // pick of 2.5 lands on index 1, which owns 3 of the 6 parts. A pick equal to the total finds the
  // end, hence the clamp to the last triangle.
  const auto at = std::upper_bound(cumulativeArea_.begin(), cumulativeArea_.end(), pick);
  const Triangle& t = world_[static_cast<std::size_t>(std::min<std::ptrdiff_t>(
      at - cumulativeArea_.begin(), static_cast<std::ptrdiff_t>(world_.size()) - 1))];
  // Two draws folded into the triangle cover it evenly.
  float u = random.value(), v = random.value();
  // A sum above 1 lies in the other half of the parallelogram; mirroring brings 0.8 and 0.6 back
  // to 0.2 and 0.4.
  if (u + v > 1) {
    u = 1 - u;
    v = 1 - v;
  }
  Vec3 normal = glm::cross(t.b - t.a, t.c - t.a);
  // Normalising a vector of almost no length would divide by nearly zero, so a sliver counts as
  // facing up.
  normal = glm::length(normal) > 1e-8f ? glm::normalize(normal) : engine::axes::up;
  return {t.a + (t.b - t.a) * u + (t.c - t.a) * v, normal};
}

void RandomMeshPoint::start() {
  if (!scatter) return;
  for (int i = 0; i < scatterCount; ++i) {
    const SurfacePoint point = RandomPoint();
    // Drawn after the point's own draws; a changed order would change the layout a given seed
    // produces.
    const float turn = engine().random().range(0.0f, 360.0f);
    engine::Quat rotation = engine::angleAxis(turn, engine::axes::up);
    // The right-hand rotation acts first: the copy turns about up, then tilts from up to the
    // normal.
    if (alignToSurface) rotation = glm::rotation(engine::axes::up, point.normal) * rotation;
    engine().instantiate(*scatter, point.position, rotation, transform().parent());
  }
}

void RandomMeshPoint::reflect(engine::TypeBuilder<RandomMeshPoint>& t) {
  t.field("scatter", &RandomMeshPoint::scatter)
      .field("scatterCount", &RandomMeshPoint::scatterCount)
      .field("alignToSurface", &RandomMeshPoint::alignToSurface);
}

TORVANE_DEFINE_TYPE(RandomMeshPoint)

}  // namespace torvane
