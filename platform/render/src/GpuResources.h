#pragma once
// What the renderer keeps on the GPU between frames: meshes, textures by path, glyph atlases.
#include "Gl.h"
#include "render/Mesh.h"
#include "render/Text.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace render::detail {

// Per-instance data streamed beside a mesh: its world matrix, colour and, for a skinned mesh, where
// its joint matrices start in the frame's joint texture (in matrices).
struct InstanceData {
  glm::mat4 world;
  Color colour;
  float jointOffset = 0;
};

struct GpuMesh {
  gl::VertexArray vertexArray;
  gl::Buffer vertices;
  gl::Buffer indices;
  GLsizei indexCount = 0;
  Vec3 boundsCentre{0};  // a sphere around the mesh, in its own space (its rest pose if skinned)
  float boundsRadius = 0;
  bool skinned = false;  // has joints and weights: drawn with the instance's joint matrices
  gl::Texture texture;   // the data's own texture, if it came with one

  explicit GpuMesh(const MeshData& mesh);
  // Points the instance attributes at `instances`, starting `firstInstance` entries in.
  void bindInstances(GLuint instances, size_t firstInstance) const;
};

using Warn = std::function<void(const std::string& key, const std::string& message)>;

// Textures by path, loaded with stb_image on first use. A missing file is reported once and
// drawn plain white.
class TextureCache {
 public:
  TextureCache(std::filesystem::path contentDir, Warn warn);
  GLuint get(const std::string& path);
  GLuint white() const { return white_.id(); }

 private:
  std::filesystem::path resolve(const std::string& path) const;

  std::filesystem::path contentDir_;
  Warn warn_;
  gl::Texture white_;
  std::unordered_map<std::string, gl::Texture> textures_;  // an empty handle marks a failed load
};

// One GL texture per baked glyph atlas, uploaded when a size is first drawn.
class GlyphTextures {
 public:
  GLuint get(const GlyphAtlas& atlas);

 private:
  std::map<int, gl::Texture> textures_;
};

// Models by name; a model that cannot be read is reported once and drawn as a box.
class ModelCache {
 public:
  ModelCache(std::filesystem::path contentDir, Warn warn);
  const GpuMesh* get(const std::string& name);

 private:
  std::filesystem::path contentDir_;
  Warn warn_;
  std::unordered_map<std::string, std::unique_ptr<GpuMesh>> models_;  // nullptr marks a failed load
};

// Meshes handed over as data (MeshInstance::data), uploaded on first sight. An upload is dropped once
// its data has been released by everyone else and a frame went by without it.
class DataMeshCache {
 public:
  const GpuMesh& get(const std::shared_ptr<const MeshData>& data);
  void endFrame();  // drops the uploads of data nobody else holds any more

 private:
  struct Entry {
    std::shared_ptr<const MeshData> data;
    std::unique_ptr<GpuMesh> mesh;
  };
  std::unordered_map<const MeshData*, Entry> meshes_;
};

}  // namespace render::detail
