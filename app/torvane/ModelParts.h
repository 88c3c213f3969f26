#pragma once
// The renderer's mesh data for the parts of glTF models, made once and shared by every copy of the
// model: a mesh's primitives that share a texture and blending are merged into one MeshData (their
// material colours are in the vertex colours already), so a character is one draw, not one a material.
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/model/Model.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/world/Terrain.h"
#include "render/DrawList.h"
#include "render/Mesh.h"

namespace torvane {

class ModelParts {
 public:
  // Appends the meshes of `renderer`'s posed model to the list (rigid parts at their nodes, skinned
  // parts with their joint matrices).
  void draw(engine::ModelRenderer& renderer, render::DrawList& list);
  void draw(const engine::Terrain& terrain, render::DrawList& list);

 private:
  using JointsOf = std::function<const std::vector<engine::Mat4>&(int skin)>;
  void drawPosed(const std::shared_ptr<const engine::Model>& model, const engine::Mat4& world,
                 const std::vector<engine::Mat4>& nodes, const JointsOf& joints, engine::Color tint, bool shadows,
                 render::DrawList& list);
  struct Part {
    std::shared_ptr<const render::MeshData> data;
    bool transparent = false;
  };
  const std::vector<Part>& parts(const engine::Model& model, const engine::ModelMesh& mesh);

  std::unordered_map<const engine::ModelMesh*, std::vector<Part>> parts_;
  std::unordered_map<const engine::ModelImage*, std::shared_ptr<const render::Pixels>> images_;
  std::unordered_map<const engine::Model*, std::shared_ptr<const engine::Model>> held_;  // keeps keys valid
};

}  // namespace torvane
