/*
 * Describes how a mesh is drawn: its shape comes from the mesh name, its color and texture from
 * the material and the component.
 */
#include "engine/scene/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

TORVANE_DEFINE_TYPE(MeshRenderer)

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .field("color", &MeshRenderer::color)
      .field("castShadows", &MeshRenderer::castShadows)
      .field("receiveShadows", &MeshRenderer::receiveShadows);
}

MeshShape MeshRenderer::shape() const {
  static constexpr std::array<std::pair<std::string_view, MeshShape>, 6> kPrimitives{{
      {"box", MeshShape::Box},
      {"sphere", MeshShape::Sphere},
      {"capsule", MeshShape::Capsule},
      {"cylinder", MeshShape::Cylinder},
      {"plane", MeshShape::Plane},
      {"quad", MeshShape::Quad},
  }};
  // A lower-case copy is compared, so "Box" and "BOX" both match and the mesh field keeps its
  // spelling.
  std::string lower(mesh);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (auto& [name, shape] : kPrimitives)
    if (lower == name) return shape;
  // Any other name, an empty one included, counts as a model.
  return MeshShape::Model;
}

Color MeshRenderer::drawnColor() const {
  // The two colors multiply per channel, alpha too: 0.5 in both gives 0.25. Without a material a
  // default Color is the base.
  const Color base = material ? material->color : Color{};
  return {base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a};
}

std::string MeshRenderer::texture() const { return material ? material->texture : std::string(); }

}  // namespace engine
