/*
 * Supplies triangle meshes by name. unitMesh tries the built-in primitives first, then reads an
 * OBJ file, and caches what it gets so that later requests share one mesh. Scaling is a separate
 * step that works on a copy. Failures return null with a reason in the problem text.
 */
#include "MeshLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace engine {

namespace {

using physics::TriangleMesh;

std::string lowerCase(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A quad a-b-c-d wound counter-clockwise seen from the side it faces.
void addQuad(TriangleMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  mesh.addTriangle(a, b, c);
  mesh.addTriangle(a, c, d);
}

TriangleMesh unitBox() {
  TriangleMesh m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});      // +Z
  addQuad(m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});  // −Z
  addQuad(m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});      // +X
  addQuad(m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});  // −X
  addQuad(m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // +Y
  addQuad(m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // −Y
  return m;
}

TriangleMesh unitPlane() {  // 10 m × 10 m in XZ, facing up, as the plane primitive is drawn
  TriangleMesh m;
  // The corner order decides the facing: from the first corner the edges run along +Z and then +X,
  // whose cross product points to +Y.
  addQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5});
  return m;
}

TriangleMesh unitQuad() {  // 1 m × 1 m in XY, facing −Z
  TriangleMesh m;
  addQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  return m;
}

std::optional<TriangleMesh> primitive(const std::string& name) {
  if (name == "box" || name == "cube") return unitBox();
  if (name == "plane") return unitPlane();
  if (name == "quad") return unitQuad();
  return std::nullopt;
}

// One OBJ face corner ("7", "7/2", "7//3", "-1"): the position index, resolved against `count`.
std::optional<std::uint32_t> cornerIndex(const std::string& token, std::size_t count) {
  long index = 0;
  try {
    // Takes the text before the first slash, or the whole token if there is none. An empty or
    // non-numeric part, or a number too large for long, makes stol throw and the corner is
    // refused.
    index = std::stol(token.substr(0, token.find('/')));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  // OBJ counts from 1, and negative numbers count back from the latest vertex. With 8 vertices,
  // "1" gives 0 and "-1" gives 7, while "0", "9" and "-9" are refused.
  const long resolved = index > 0 ? index - 1 : static_cast<long>(count) + index;
  if (index == 0 || resolved < 0 || static_cast<std::size_t>(resolved) >= count) return std::nullopt;
  return static_cast<std::uint32_t>(resolved);
}

std::optional<TriangleMesh> readObj(std::istream& in) {
  TriangleMesh mesh;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "v") {
      Vec3 v{0, 0, 0};
      words >> v.x >> v.y >> v.z;
      mesh.vertices.push_back(v);
    } else if (keyword == "f") {
      std::vector<std::uint32_t> corners;
      std::string token;
      while (words >> token) {
        // Resolved against the vertices read so far, which relative indices need; a face that
        // names a vertex defined further down therefore fails the whole model.
        auto index = cornerIndex(token, mesh.vertices.size());
        if (!index) return std::nullopt;
        corners.push_back(*index);
      }
      // Corners 0 1 2 3 give triangles 0 1 2 and 0 2 3, keeping the winding. The fan suits convex
      // polygons, and a face with fewer than three corners adds nothing.
      for (std::size_t i = 2; i < corners.size(); ++i)  // a fan over the polygon
        mesh.indices.insert(mesh.indices.end(), {corners[0], corners[i - 1], corners[i]});
    }
  }
  return mesh;
}

}  // namespace

std::shared_ptr<const TriangleMesh> MeshLibrary::unitMesh(const std::string& name, std::string& problem) {
  // Primitive names ignore letter case; model names are file names.
  auto built = primitive(lowerCase(name));
  // The prefix keeps model keys apart from primitive keys. "Box" and "box" share one entry, while
  // "Crate" is kept as "models/Crate" with its case.
  const std::string key = built ? lowerCase(name) : "models/" + name;
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto mesh = built ? std::make_shared<const TriangleMesh>(std::move(*built)) : loadModel(name, problem);
  // Only successes are stored, so a model that failed to load is tried again on the next request.
  if (mesh) cache_[key] = mesh;
  return mesh;
}

std::shared_ptr<const TriangleMesh> MeshLibrary::loadModel(const std::string& name, std::string& problem) const {
  std::filesystem::path file = std::filesystem::path(contentDir_) / "models" / name;
  if (!file.has_extension()) file += ".obj";
  std::ifstream in(file);
  if (!in) {
    problem = "no mesh '" + name + "': not a primitive (box, plane, quad) and no file " + file.string();
    return nullptr;
  }
  auto mesh = readObj(in);
  if (!mesh) {
    problem = "model " + file.string() + " has a face with a bad vertex index";
    return nullptr;
  }
  if (mesh->indices.empty()) {
    problem = "model " + file.string() + " has no faces";
    return nullptr;
  }
  return std::make_shared<const TriangleMesh>(std::move(*mesh));
}

std::shared_ptr<const TriangleMesh> MeshLibrary::scaled(const TriangleMesh& mesh, Vec3 scale) {
  // Copies first because the unit mesh is shared through the cache. Callers should pass positive
  // factors, as placeCollider does: an odd number of negative ones would reverse the triangles'
  // winding.
  auto copy = std::make_shared<TriangleMesh>(mesh);
  for (Vec3& v : copy->vertices) v *= scale;
  return copy;
}

}  // namespace engine
