#pragma once
// Triangle meshes on the CPU: the primitive shapes and a small Wavefront OBJ reader. Every triangle
// (a, b, c) is wound so that cross(b − a, c − a) points out of the surface.
#include "render/DrawList.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace render {

// RGBA pixels of a texture that comes with a mesh (a model's embedded image), top row first.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;        // one per position; v = 0 is the top row of a texture
  std::vector<Color> colours;   // one per position (material colours of a model; white otherwise)
  std::vector<std::uint32_t> indices;  // three per triangle
  // Skinned meshes: per position, four joint indices (whole numbers, into the instance's joint
  // matrices) and their weights. Empty for rigid meshes.
  std::vector<glm::vec4> joints;
  std::vector<glm::vec4> weights;
  std::shared_ptr<const Pixels> texture;  // optional

  size_t triangleCount() const { return indices.size() / 3; }
};

// A mesh laid out for flat shading by the first vertex of each triangle (the provoking vertex): every
// triangle starts at a vertex that starts no other triangle and carries the triangle's face normal,
// so a face is lit as one whatever its corners share. Vertices are copied only where a triangle finds
// all three of its corners already taken, which keeps far fewer vertices than one copy a corner.
struct FlatLayout {
  std::vector<std::uint32_t> source;   // per vertex: the MeshData vertex it copies
  std::vector<Vec3> normals;           // per vertex: the face normal of the triangle it starts
  std::vector<std::uint32_t> indices;  // three per triangle, the provoking vertex first, winding kept
};
FlatLayout flatLayout(const MeshData& mesh);

// The low-poly primitive of `kind` (not MeshKind::Model), at the sizes listed with MeshKind.
MeshData makePrimitive(MeshKind kind);

// Reads an OBJ file: v, vt, f (polygons are fanned into triangles; negative indices count back),
// with usemtl colours (Kd) from the mtllib files beside it. OBJ files are right-handed with
// counter-clockwise front faces, as modelling tools write them; X is mirrored into the engine's
// left-handed world. On failure returns nothing and says why in `error`.
std::optional<MeshData> loadObj(const std::filesystem::path& path, std::string* error = nullptr);

// The file a model name refers to: <content>/models/<name>, ".obj" added when it has no extension.
std::filesystem::path modelPath(const std::filesystem::path& contentDir, const std::string& name);

}  // namespace render
