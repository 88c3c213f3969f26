/*
 * Turns engine models into mesh instances on a draw list. Both draw overloads end in drawPosed,
 * which walks the nodes, appends their joint matrices to the list and adds one instance for each
 * part of the node's mesh. The parts are built by parts() on first use, by merging primitives that
 * share an image and transparency and welding equal vertices, and are then kept by mesh address.
 * That address is a valid key only while the model lives, so drawPosed stores a shared pointer to
 * the model before it asks for parts.
 */
#include "ModelParts.h"
#include <algorithm>
#include <map>
#include <tuple>

namespace torvane {

namespace {

struct WeldKey {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour, joints, weights;
  // The two comparisons together cover all 17 floats of the key. A field left out would let
  // vertices that differ in it be welded into one.
  bool operator<(const WeldKey& o) const {
    auto tie = [](const WeldKey& k) {
      return std::tie(k.position.x, k.position.y, k.position.z, k.uv.x, k.uv.y, k.colour.r, k.colour.g, k.colour.b,
                      k.colour.a, k.joints.x, k.weights.x, k.weights.y);
    };
    if (tie(*this) != tie(o)) return tie(*this) < tie(o);
    return std::tie(joints.y, joints.z, joints.w, weights.z, weights.w) <
           std::tie(o.joints.y, o.joints.z, o.joints.w, o.weights.z, o.weights.w);
  }
};

}  // namespace

const std::vector<ModelParts::Part>& ModelParts::parts(const engine::Model& model, const engine::ModelMesh& mesh) {
  auto found = parts_.find(&mesh);
  if (found != parts_.end()) return found->second;
  std::vector<std::shared_ptr<render::MeshData>> merged;
  std::vector<std::map<WeldKey, std::uint32_t>> welded;  // per merged part
  std::vector<std::pair<int, bool>> keys;  // (image, transparent) of each merged part
  // A mesh is skinned as a whole: a rigid primitive in it follows the first joint.
  const bool skinned = std::any_of(mesh.primitives.begin(), mesh.primitives.end(), [](const engine::ModelPrimitive& p) {
    return std::any_of(p.vertices.begin(), p.vertices.end(), [](const engine::ModelVertex& v) { return v.weights[0] > 0; });
  });
  for (const engine::ModelPrimitive& primitive : mesh.primitives) {
    const std::pair<int, bool> key{primitive.image, primitive.transparent};
    auto at = std::find(keys.begin(), keys.end(), key);
    if (at == keys.end()) {
      keys.push_back(key);
      auto data = std::make_shared<render::MeshData>();
      if (primitive.image >= 0) {
        const engine::ModelImage& image = model.images[static_cast<size_t>(primitive.image)];
        auto& pixels = images_[&image];
        // Pixels are shared by image address, so the parts that use one image hold a single copy
        // of it.
        if (!pixels) pixels = std::make_shared<render::Pixels>(render::Pixels{image.width, image.height, image.rgba});
        data->texture = pixels;
      }
      merged.push_back(data);
      welded.emplace_back();
      // push_back may have moved the storage, so the iterator from the search is no longer valid
      // and is taken again.
      at = keys.end() - 1;
    }
    render::MeshData& data = *merged[static_cast<size_t>(at - keys.begin())];
    auto& known = welded[static_cast<size_t>(at - keys.begin())];
    // Maps this primitive's vertex numbers to those of the merged part. Corners A, B, C, A, C, D
    // in an empty part store four vertices and give 0, 1, 2, 0, 2, 3.
    std::vector<std::uint32_t> remap(primitive.vertices.size());
    for (size_t k = 0; k < primitive.vertices.size(); ++k) {
      const engine::ModelVertex& v = primitive.vertices[k];
      // In a skinned mesh, a vertex with no weight at all gets joint 0 at weight 1; left at zero,
      // its weights would add up to nothing.
      const bool weighted = v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3] > 0;
      const glm::vec4 joints = skinned && weighted ? glm::vec4(v.joints[0], v.joints[1], v.joints[2], v.joints[3]) : glm::vec4(0);
      const glm::vec4 weights = skinned && weighted ? glm::vec4(v.weights[0], v.weights[1], v.weights[2], v.weights[3])
                                                    : glm::vec4(1, 0, 0, 0);
      // Corners that are the same in every way become one vertex (generated models list each
      // triangle's corners on their own); the renderer's flat layout gives faces their normals.
      const glm::vec2 uv = primitive.image >= 0 ? glm::vec2(v.u, v.v) : glm::vec2(0);  // untextured: no seams
      const WeldKey key{v.position, uv, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, joints, weights};
      // The value offered is the index the vertex would get if appended. emplace keeps the old
      // entry when the key is known, so slot holds the right index either way, also for a vertex
      // first met in an earlier primitive of this part.
      const auto [slot, added] = known.emplace(key, static_cast<std::uint32_t>(data.positions.size()));
      remap[k] = slot->second;
      if (!added) continue;
      data.positions.push_back(v.position);
      data.uvs.push_back(uv);
      data.colours.push_back({v.colour.r, v.colour.g, v.colour.b, v.colour.a});
      // Joints and weights are filled for all vertices of the mesh or for none, which keeps them
      // the same length as positions when present.
      if (!skinned) continue;
      data.joints.push_back(joints);
      data.weights.push_back(weights);
    }
    for (std::uint32_t index : primitive.indices) data.indices.push_back(remap[index]);
  }
  std::vector<Part> out;
  for (size_t i = 0; i < merged.size(); ++i) out.push_back({std::move(merged[i]), keys[i].second});
  return parts_.emplace(&mesh, std::move(out)).first->second;
}

void ModelParts::draw(engine::ModelRenderer& renderer, render::DrawList& list) {
  if (!renderer.model) return;
  // Has to run before the node and joint matrices are read below, so that they belong to the
  // current pose.
  renderer.evaluate();
  drawPosed(renderer.model, renderer.transform().localToWorldMatrix(), renderer.nodeTransforms(),
            [&](int skin) -> const std::vector<engine::Mat4>& { return renderer.jointMatrices(skin); }, renderer.color,
            renderer.castShadows, list);
}

void ModelParts::draw(const engine::Terrain& terrain, render::DrawList& list) {
  // The node loop stops at the shorter list, so with a single identity matrix only the terrain
  // model's first node is drawn, placed by the terrain's own transform.
  static const std::vector<engine::Mat4> rest{engine::Mat4(1)}, none;
  drawPosed(terrain.model(), terrain.transform().localToWorldMatrix(), rest,
            [](int) -> const std::vector<engine::Mat4>& { return none; }, {1, 1, 1, 1}, terrain.castShadows, list);
}

void ModelParts::drawPosed(const std::shared_ptr<const engine::Model>& shared, const engine::Mat4& world,
                           const std::vector<engine::Mat4>& nodes, const JointsOf& jointsOf, engine::Color tint,
                           bool shadows, render::DrawList& list) {
  const engine::Model& model = *shared;
  held_.emplace(&model, shared);
  for (size_t n = 0; n < model.nodes.size() && n < nodes.size(); ++n) {
    const engine::ModelNode& node = model.nodes[n];
    if (node.mesh < 0) continue;
    const std::vector<engine::Mat4>& joints = jointsOf(node.skin);
    // Taken before the insert, so it points at this node's first joint: with 40 matrices already
    // listed and 20 added, the offset is 40 and the count 20. All parts of the node share that
    // range.
    const int offset = static_cast<int>(list.joints.size());
    list.joints.insert(list.joints.end(), joints.begin(), joints.end());
    for (const Part& part : parts(model, model.meshes[static_cast<size_t>(node.mesh)])) {
      render::MeshInstance m;
      m.kind = render::MeshKind::Model;
      m.data = part.data;
      // A skinned mesh is placed by its joints (the node's own transform does not apply).
      m.world = joints.empty() ? world * nodes[n] : world;
      m.jointOffset = offset;
      m.jointCount = static_cast<int>(joints.size());
      // A transparent part keeps an alpha below 1 even under an opaque tint: 1 becomes 0.99, while
      // 0.4 stays 0.4.
      m.colour = {tint.r, tint.g, tint.b, part.transparent ? std::min(tint.a, 0.99f) : tint.a};
      m.castsShadows = shadows;
      list.meshes.push_back(std::move(m));
    }
  }
}

}  // namespace torvane
