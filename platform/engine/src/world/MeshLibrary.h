#pragma once
// Triangles for mesh colliders: the built-in primitives and OBJ models under content/models/, at
// unit scale, read once per engine; and copies scaled to an object.
#include <map>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/physics/Types.h"

namespace engine {

class MeshLibrary {
 public:
  explicit MeshLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  // "box", "plane", "quad" (letter case ignored) or a model name; none, with the reason in
  // `problem`, for an unknown primitive or a model that is missing, unreadable or empty.
  std::shared_ptr<const physics::TriangleMesh> unitMesh(const std::string& name, std::string& problem);

  static std::shared_ptr<const physics::TriangleMesh> scaled(const physics::TriangleMesh& mesh, Vec3 scale);

 private:
  std::shared_ptr<const physics::TriangleMesh> loadModel(const std::string& name, std::string& problem) const;

  std::string contentDir_;
  std::map<std::string, std::shared_ptr<const physics::TriangleMesh>> cache_;
};

}  // namespace engine
