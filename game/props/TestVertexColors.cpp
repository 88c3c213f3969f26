/*
 * Paints once in start, by what the object has: a model renderer that holds a model gets
 * recoloured vertices, otherwise a mesh renderer gets a new colour. With neither, nothing happens.
 */
#include "props/TestVertexColors.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/model/Model.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ModelRenderer.h"

namespace torvane {

namespace {
constexpr engine::Color kBlue{0, 0, 1, 1};
}

void TestVertexColors::start() {
  if (auto* renderer = getComponent<engine::ModelRenderer>(); renderer && renderer->model) {
    auto own = std::make_shared<engine::Model>(*renderer->model);
    for (engine::ModelMesh& mesh : own->meshes)
      for (engine::ModelPrimitive& primitive : mesh.primitives)
        for (engine::ModelVertex& vertex : primitive.vertices) vertex.colour = kBlue;
    // Swapped in only after the colouring, so the renderer goes from the old model straight to the
    // finished copy.
    renderer->model = std::move(own);
  } else if (auto* shape = getComponent<engine::MeshRenderer>()) {
    shape->color = kBlue;
  }
}

void TestVertexColors::reflect(engine::TypeBuilder<TestVertexColors>&) {}

TORVANE_DEFINE_TYPE(TestVertexColors)

}  // namespace torvane
