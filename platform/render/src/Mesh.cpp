/*
 * Builds triangle meshes on the CPU, from formulas for the built-in shapes or from an OBJ file,
 * and lays them out for flat shading. The shape functions place vertices through MeshBuilder,
 * which turns each triangle away from a point inside the solid, so they need not track winding
 * themselves. loadObj feeds an ObjReader line by line, and the first failing line ends the load
 * with a message. flatLayout works on any MeshData and reorders its triangles so that each begins
 * with a vertex carrying that triangle's normal.
 */
#include "render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace render {
namespace {

constexpr int kRoundSegments = 12;  // around a sphere, capsule or cylinder
constexpr int kSphereRings = 8;
constexpr int kCapRings = 3;  // per capsule half-sphere

class MeshBuilder {
 public:
  // The three arrays grow together, so the returned index is valid in each of them.
  uint32_t vertex(Vec3 position, Vec2 uv) {
    mesh_.positions.push_back(position);
    mesh_.uvs.push_back(uv);
    mesh_.colours.push_back(Color{});
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
  }

  // Adds the triangle facing away from `inside`, skipping slivers left where a ring meets a pole.
  void triangleFacingAway(uint32_t a, uint32_t b, uint32_t c, Vec3 inside) {
    const Vec3& pa = mesh_.positions[a];
    const Vec3& pb = mesh_.positions[b];
    const Vec3& pc = mesh_.positions[c];
    const Vec3 normal = glm::cross(pb - pa, pc - pa);
    // This is the squared length of the cross product, so triangles with an area below about
    // 0.0000005 are dropped before their direction is judged.
    if (glm::dot(normal, normal) < 1e-12f) return;
    const Vec3 outward = (pa + pb + pc) / 3.0f - inside;
    if (glm::dot(normal, outward) >= 0) {
      mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    } else {
      mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
    }
  }

  // The corners must go round the edge in order, as the quad is split along a–c. Where one side
  // has shrunk to a pole, one half is a sliver and is dropped, and the other remains.
  void quadFacingAway(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vec3 inside) {
    triangleFacingAway(a, b, c, inside);
    triangleFacingAway(a, c, d, inside);
  }

  MeshData take() { return std::move(mesh_); }

 private:
  MeshData mesh_;
};

MeshData makeBox() {
  MeshBuilder builder;
  // Each face: its normal axis and two in-plane axes, so faces get their own corners (and UVs).
  const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : normals) {
    // The helper axis must not be parallel to the normal or the cross product vanishes, so the top
    // and bottom faces use X and the others use Y.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 v = glm::cross(n, u);
    const Vec3 centre = n * 0.5f;
    const uint32_t a = builder.vertex(centre - u * 0.5f - v * 0.5f, {0, 1});
    const uint32_t b = builder.vertex(centre + u * 0.5f - v * 0.5f, {1, 1});
    const uint32_t c = builder.vertex(centre + u * 0.5f + v * 0.5f, {1, 0});
    const uint32_t d = builder.vertex(centre - u * 0.5f + v * 0.5f, {0, 0});
    builder.quadFacingAway(a, b, c, d, Vec3(0));
  }
  return builder.take();
}

// A surface of revolution about Y: `profile` runs from the top to the bottom as (radius, height).
// The solid's core is the segment of the Y axis within ±coreHalfHeight: every face looks away from it.
MeshData makeLathe(const std::vector<Vec2>& profile, float coreHalfHeight, bool capEnds) {
  MeshBuilder builder;
  const int rows = static_cast<int>(profile.size());
  std::vector<uint32_t> grid;
  for (int row = 0; row < rows; ++row) {
    // The first column is repeated at the end of each row, at the same place but with u = 1
    // instead of 0, so the texture closes without running backwards over the last segment.
    for (int s = 0; s <= kRoundSegments; ++s) {
      const float angle = glm::two_pi<float>() * static_cast<float>(s) / kRoundSegments;
      const Vec3 p{profile[row].x * std::cos(angle), profile[row].y, profile[row].x * std::sin(angle)};
      // Dividing by rows - 1 means a profile needs at least two rows.
      const Vec2 uv{static_cast<float>(s) / kRoundSegments, static_cast<float>(row) / static_cast<float>(rows - 1)};
      grid.push_back(builder.vertex(p, uv));
    }
  }
  const int stride = kRoundSegments + 1;
  for (int row = 0; row + 1 < rows; ++row) {
    const float middle = (profile[row].y + profile[row + 1].y) * 0.5f;
    // For a capsule with a core of ±0.5, a strip whose middle is at 0.9 is judged from 0.5, the
    // centre of its cap, while the straight wall around 0 is judged from 0.
    const Vec3 axis{0, std::clamp(middle, -coreHalfHeight, coreHalfHeight), 0};
    for (int s = 0; s < kRoundSegments; ++s) {
      // Each row holds 13 vertices, so with s = 2 in row 1 the corner a is entry 15 and d, right
      // below it, is entry 28.
      const uint32_t a = grid[row * stride + s], b = grid[row * stride + s + 1];
      const uint32_t c = grid[(row + 1) * stride + s + 1], d = grid[(row + 1) * stride + s];
      builder.quadFacingAway(a, b, c, d, axis);
    }
  }
  if (capEnds) {
    for (const int row : {0, rows - 1}) {
      // The reference point lies halfway between the origin and the cap, so the cap at y = 1 is
      // judged from 0.5 and faces up, and the one at -1 faces down.
      const float y = profile[row].y;
      const uint32_t centre = builder.vertex({0, y, 0}, {0.5f, 0.5f});
      for (int s = 0; s < kRoundSegments; ++s)
        builder.triangleFacingAway(centre, grid[row * stride + s], grid[row * stride + s + 1], Vec3(0, y * 0.5f, 0));
    }
  }
  return builder.take();
}

// The rows of a half-sphere of `radius` centred at `centreY`: pole to equator on top, equator to
// pole below.
void appendArc(std::vector<Vec2>& profile, float radius, float centreY, bool top) {
  for (int i = 0; i <= kCapRings; ++i) {
    const float t = static_cast<float>(top ? i : kCapRings - i) / kCapRings;  // 0 at the pole
    const float angle = t * glm::half_pi<float>();
    const float y = radius * std::cos(angle) * (top ? 1.0f : -1.0f);
    profile.push_back({radius * std::sin(angle), centreY + y});
  }
}

MeshData makeSphere() {
  std::vector<Vec2> profile;
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    const float angle = glm::pi<float>() * static_cast<float>(ring) / kSphereRings;
    profile.push_back({0.5f * std::sin(angle), 0.5f * std::cos(angle)});
  }
  return makeLathe(profile, 0.0f, false);
}

// The arcs meet at two equators, at y = 0.5 and -0.5. Both have radius 0.5, so the strip between
// them becomes the straight wall, and the whole shape reaches from 1 to -1.
MeshData makeCapsule() {
  std::vector<Vec2> profile;
  appendArc(profile, 0.5f, 0.5f, true);
  appendArc(profile, 0.5f, -0.5f, false);
  return makeLathe(profile, 0.5f, false);
}

MeshData makeCylinder() { return makeLathe({{0.5f, 1.0f}, {0.5f, -1.0f}}, 1.0f, true); }

// A flat square of side `size` with corners in the given plane, facing `normal`.
MeshData makeFlat(Vec3 u, Vec3 v, float size) {
  MeshBuilder builder;
  const float h = size * 0.5f;
  const uint32_t a = builder.vertex(-u * h - v * h, {0, 1});
  const uint32_t b = builder.vertex(u * h - v * h, {1, 1});
  const uint32_t c = builder.vertex(u * h + v * h, {1, 0});
  const uint32_t d = builder.vertex(-u * h + v * h, {0, 0});
  // The inside point is set behind the square, which makes it face along cross(u, v) whatever
  // order the corners come in.
  builder.quadFacingAway(a, b, c, d, -glm::cross(u, v));
  return builder.take();
}

}  // namespace

MeshData makePrimitive(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return makeBox();
    case MeshKind::Sphere: return makeSphere();
    case MeshKind::Capsule: return makeCapsule();
    case MeshKind::Cylinder: return makeCylinder();
    case MeshKind::Plane: return makeFlat({0, 0, 1}, {1, 0, 0}, 10.0f);  // cross(z, x) = +Y
    case MeshKind::Quad: return makeFlat({0, 1, 0}, {1, 0, 0}, 1.0f);    // cross(y, x) = −Z
    case MeshKind::Model: break;
  }
  return makeBox();
}

// --- OBJ -----------------------------------------------------------------------------------------

namespace {

// A file that cannot be opened gives an empty map, not an error. Colour and alpha lines before the
// first newmtl are skipped.
std::map<std::string, Color> readMaterials(const std::filesystem::path& path) {
  std::map<std::string, Color> colours;
  std::ifstream file(path);
  std::string line, current;
  while (std::getline(file, line)) {
    std::istringstream in(line);
    std::string keyword;
    in >> keyword;
    if (keyword == "newmtl") {
      in >> current;
      colours[current] = Color{};
    } else if (keyword == "Kd" && !current.empty()) {
      Color& c = colours[current];
      in >> c.r >> c.g >> c.b;
    } else if (keyword == "d" && !current.empty()) {
      in >> colours[current].a;
    }
  }
  return colours;
}

// Resolves one 1-based (or negative, counting back) OBJ index against `count` entries.
std::optional<size_t> resolveIndex(long index, size_t count) {
  // With 5 entries, 1 resolves to 0 and -1 to 4, while 0, 6 and -6 give nullopt.
  const long resolved = index > 0 ? index - 1 : static_cast<long>(count) + index;
  if (index == 0 || resolved < 0 || static_cast<size_t>(resolved) >= count) return std::nullopt;
  return static_cast<size_t>(resolved);
}

// Holds the state of one load. positions and uvs are kept as the file lists them, because faces
// refer to them by number; mesh receives the finished corners. Each parsing method returns false
// after fail() has filled in the error, and its callers just pass that on.
struct ObjReader {
  std::filesystem::path path;
  std::vector<Vec3> positions;
  std::vector<Vec2> uvs;
  std::map<std::string, Color> materials;
  Color colour;
  MeshData mesh;
  std::string error;
  int lineNumber = 0;

  bool fail(const std::string& why) {
    error = path.string() + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  }

  // One "v/vt/vn" corner of a face, added as a vertex of its own.
  bool corner(const std::string& token, uint32_t& out) {
    long v = 0, vt = 0;
    char* end = nullptr;
    v = std::strtol(token.c_str(), &end, 10);
    // Reads the second number only if one follows the first slash: "7/2/5" gives v = 7 and vt = 2,
    // while "7" and "7//5" leave vt at 0, which means no texture coordinate.
    if (*end == '/' && end[1] != '/' && end[1] != '\0') vt = std::strtol(end + 1, nullptr, 10);
    const auto vi = resolveIndex(v, positions.size());
    if (!vi) return fail("face refers to a missing vertex: " + token);
    Vec2 uv{0, 0};
    if (vt != 0) {
      const auto ti = resolveIndex(vt, uvs.size());
      if (!ti) return fail("face refers to a missing texture coordinate: " + token);
      uv = uvs[*ti];
    }
    const Vec3 p = positions[*vi];
    // Negating X changes the handedness of the model, which is why face() has to reverse its
    // triangles. V is flipped too, so 0.25 becomes 0.75.
    mesh.positions.push_back({-p.x, p.y, p.z});
    mesh.uvs.push_back({uv.x, 1.0f - uv.y});
    mesh.colours.push_back(colour);
    out = static_cast<uint32_t>(mesh.positions.size() - 1);
    return true;
  }

  bool face(std::istringstream& in) {
    // A face of any size becomes a fan around its first corner, which suits convex faces: four
    // corners give the triangles (0, 2, 1) and (0, 3, 2).
    std::vector<uint32_t> corners;
    std::string token;
    while (in >> token) {
      uint32_t index = 0;
      if (!corner(token, index)) return false;
      corners.push_back(index);
    }
    if (corners.size() < 3) return fail("a face needs at least three corners");
    // Mirroring X turns the winding over, so each fan triangle is emitted reversed.
    for (size_t i = 1; i + 1 < corners.size(); ++i)
      mesh.indices.insert(mesh.indices.end(), {corners[0], corners[i + 1], corners[i]});
    return true;
  }

  bool line(const std::string& text) {
    std::istringstream in(text);
    std::string keyword;
    in >> keyword;
    if (keyword == "v") {
      Vec3 p;
      if (!(in >> p.x >> p.y >> p.z)) return fail("a vertex needs three numbers");
      positions.push_back(p);
    } else if (keyword == "vt") {
      Vec2 uv;
      if (!(in >> uv.x >> uv.y)) return fail("a texture coordinate needs two numbers");
      uvs.push_back(uv);
    } else if (keyword == "f") {
      return face(in);
    } else if (keyword == "mtllib") {
      // One line may name several files, looked up beside the OBJ. merge keeps entries that are
      // already there, so the first definition of a material name wins.
      std::string name;
      while (in >> name) materials.merge(readMaterials(path.parent_path() / name));
    } else if (keyword == "usemtl") {
      std::string name;
      in >> name;
      const auto found = materials.find(name);
      // An unknown material falls back to the default colour instead of failing the load.
      colour = found == materials.end() ? Color{} : found->second;
    }
    return true;  // normals, groups, smoothing and the rest do not matter to flat shading
  }
};

}  // namespace

std::optional<MeshData> loadObj(const std::filesystem::path& path, std::string* error) {
  std::ifstream file(path);
  ObjReader reader;
  reader.path = path;
  if (!file) {
    reader.error = "cannot open " + path.string();
  } else {
    std::string text;
    bool ok = true;
    while (ok && std::getline(file, text)) {
      ++reader.lineNumber;
      ok = reader.line(text);
    }
    // A file that parses but holds no triangles counts as a failure, so a returned mesh has at
    // least one.
    if (ok && reader.mesh.indices.empty()) reader.error = path.string() + ": no faces";
  }
  if (!reader.error.empty()) {
    if (error) *error = reader.error;
    return std::nullopt;
  }
  return std::move(reader.mesh);
}

// "crate" becomes models/crate.obj under the content directory. A name that contains a dot, such
// as "tree.v2", already has an extension and gets no ".obj". An absolute path is used as it is.
std::filesystem::path modelPath(const std::filesystem::path& contentDir, const std::string& name) {
  std::filesystem::path file = name;
  if (!file.has_extension()) file += ".obj";
  return file.is_absolute() ? file : contentDir / "models" / file;
}

// Gives every triangle a first vertex that no other triangle starts with, so one normal per vertex
// is enough for flat shading. For a quad with triangles (0, 1, 2) and (0, 2, 3), the first claims
// vertex 0; the second finds 0 taken, claims 2 and is written as (2, 3, 0). source tells which
// mesh vertex each output vertex copies.
FlatLayout flatLayout(const MeshData& mesh) {
  FlatLayout out;
  const size_t count = mesh.positions.size();
  out.source.resize(count);
  for (size_t i = 0; i < count; ++i) out.source[i] = static_cast<std::uint32_t>(i);
  out.normals.assign(count, Vec3(0, 1, 0));
  std::vector<bool> starts(count, false), seen(count, false);
  out.indices.reserve(mesh.indices.size());
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    std::uint32_t corner[3] = {mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
    // A triangle that refers to a vertex outside the mesh is left out of the result.
    if (corner[0] >= count || corner[1] >= count || corner[2] >= count) continue;
    const Vec3 a = mesh.positions[corner[0]], b = mesh.positions[corner[1]], c = mesh.positions[corner[2]];
    const Vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    // A triangle without area has no direction to normalise, so it gets the up vector instead of a
    // division by zero.
    const Vec3 normal = length > 1e-12f ? cross / length : Vec3(0, 1, 0);
    // Corners that start no triangle yet keep this face's normal until one claims them.
    for (std::uint32_t v : corner)
      if (!seen[v]) {
        seen[v] = true;
        out.normals[v] = normal;
      }
    int first = -1;
    for (int k = 0; k < 3 && first < 0; ++k)
      if (!starts[corner[k]]) first = k;
    std::uint32_t provoking;
    if (first < 0) {  // every corner starts a triangle already: a copy of the first starts this one
      first = 0;
      provoking = static_cast<std::uint32_t>(out.source.size());
      // Copies go after the original vertices, so existing indices stay valid. seen need not grow
      // with them, as it is looked up only by the mesh's own indices.
      out.source.push_back(out.source[corner[0]]);
      out.normals.push_back(normal);
      starts.push_back(true);
    } else {
      provoking = corner[first];
      starts[provoking] = true;
      out.normals[provoking] = normal;
    }
    corner[first] = provoking;
    // Turning the corners round keeps the winding.
    out.indices.push_back(corner[first]);
    out.indices.push_back(corner[(first + 1) % 3]);
    out.indices.push_back(corner[(first + 2) % 3]);
  }
  return out;
}

}  // namespace render
