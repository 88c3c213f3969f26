#pragma once
// Draws a mesh at its object: a built-in primitive or a model file under content/models/.
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, Quad, Model };

class MeshRenderer : public Behaviour {
  TORVANE_COMPONENT(MeshRenderer, Behaviour)
 public:
  // "box", "sphere", "capsule", "cylinder", "plane", "quad" (letter case ignored), or the name of a
  // model under content/models/ ("crate" or "props/crate.obj").
  std::string mesh = "box";
  std::shared_ptr<const Material> material;
  Color color{1, 1, 1, 1};  // multiplies the material's colour (white leaves it as it is)
  bool castShadows = true;
  bool receiveShadows = true;

  static void reflect(TypeBuilder<MeshRenderer>& t);

  MeshShape shape() const;
  Color drawnColor() const;     // the material's colour times `color`
  std::string texture() const;  // the material's texture path, or empty
};

}  // namespace engine
