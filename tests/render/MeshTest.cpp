#include "render/Mesh.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <set>

#include <filesystem>
#include <fstream>
#include <map>

namespace render {
namespace {

// Volume enclosed by the triangles (divergence theorem): positive only when every face is wound
// to point outwards, and equal to the solid's volume only when the surface is closed.
float signedVolume(const MeshData& mesh) {
  float volume = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    volume += glm::dot(a, glm::cross(b, c)) / 6.0f;
  }
  return volume;
}

Vec3 areaVector(const MeshData& mesh) {
  Vec3 sum(0);
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
               c = mesh.positions[mesh.indices[t + 2]];
    sum += glm::cross(b - a, c - a) * 0.5f;
  }
  return sum;
}

TEST(Primitives, SolidsAreClosedOutwardFacingAndTheRightSize) {
  const float pi = glm::pi<float>();
  struct Case {
    MeshKind kind;
    float volume;      // of the smooth shape
    float tolerance;   // what the facets shave off
    Vec3 extent;
  };
  const Case cases[] = {
      {MeshKind::Box, 1.0f, 1e-5f, {1, 1, 1}},
      {MeshKind::Sphere, 4.0f / 3.0f * pi * 0.125f, 0.12f, {1, 1, 1}},
      {MeshKind::Cylinder, pi * 0.25f * 2.0f, 0.06f, {1, 2, 1}},
      {MeshKind::Capsule, pi * 0.25f * 1.0f + 4.0f / 3.0f * pi * 0.125f, 0.1f, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    const MeshData mesh = makePrimitive(c.kind);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(mesh.uvs.size(), mesh.positions.size());
    EXPECT_NEAR(signedVolume(mesh) / c.volume, 1.0f, c.tolerance) << static_cast<int>(c.kind);
    Vec3 low(1e9f), high(-1e9f);
    for (const Vec3& p : mesh.positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    EXPECT_NEAR(high.x - low.x, c.extent.x, 1e-4f) << static_cast<int>(c.kind);
    EXPECT_NEAR(high.y - low.y, c.extent.y, 1e-4f) << static_cast<int>(c.kind);
    EXPECT_NEAR((low + high).y, 0, 1e-4f) << "centred";
  }
}

TEST(Primitives, FlatShapesFaceTheirDocumentedWay) {
  const Vec3 plane = areaVector(makePrimitive(MeshKind::Plane));
  EXPECT_NEAR(plane.y, 100, 1e-3f);  // 10 × 10, facing +Y
  EXPECT_NEAR(glm::length(plane), 100, 1e-3f);
  const Vec3 quad = areaVector(makePrimitive(MeshKind::Quad));
  EXPECT_NEAR(quad.z, -1, 1e-5f);  // 1 × 1, facing −Z
  EXPECT_NEAR(glm::length(quad), 1, 1e-5f);
}

class ObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("torvane-obj-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  std::filesystem::path dir;
};

// A unit cube as modelling tools write it: right-handed, counter-clockwise quads, 1-based indices.
constexpr const char* kCube = R"(# cube
mtllib cube.mtl
v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
vt 0 0
vt 1 0
vt 1 1
vn 0 0 1
usemtl red
f 5/1 6/2 7/3 8
f 2 1 4 3
usemtl green
f 1 5 8 4
f 6 2 3 7
f 4 8 7 3
f -8 -7 -3 -4
)";

TEST_F(ObjTest, CubeLoadsClosedWithMaterialColours) {
  write("cube.mtl", "newmtl red\nKd 1 0 0\nnewmtl green\nKd 0 1 0\nd 0.5\n");
  std::string error;
  const auto mesh = loadObj(write("cube.obj", kCube), &error);
  ASSERT_TRUE(mesh) << error;
  EXPECT_EQ(mesh->triangleCount(), 12u);
  // Mirrored into the left-handed world and re-wound, the cube still faces outwards.
  EXPECT_NEAR(signedVolume(*mesh), 1.0f, 1e-5f);
  std::map<std::pair<float, float>, int> colours;
  for (const Color& c : mesh->colours) colours[{c.r, c.a}] += 1;
  EXPECT_EQ(colours[std::make_pair(1.0f, 1.0f)], 8);   // two red quads, four corners each
  EXPECT_EQ(colours[std::make_pair(0.0f, 0.5f)], 16);  // four green see-through quads
  // Texture rows flip: OBJ's v = 0 is the bottom, ours the top.
  EXPECT_EQ(mesh->uvs[0], Vec2(0, 1));
  EXPECT_EQ(mesh->positions[0], Vec3(0.5f, -0.5f, 0.5f));  // v 5 with X mirrored
}

TEST_F(ObjTest, BrokenFilesAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "missing vertex"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1/4 2 3\n", "missing texture coordinate"},
      {"v 0 0\n", "three numbers"},
      {"v 0 0 0\nv 1 0 0\nf 1 2\n", "three corners"},
      {"v 0 0 0\n", "no faces"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(loadObj(write("bad.obj", c.text), &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(loadObj(dir / "absent.obj", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(ModelPath, NamesResolveUnderContentModels) {
  EXPECT_EQ(modelPath("/c", "crate"), std::filesystem::path("/c/models/crate.obj"));
  EXPECT_EQ(modelPath("/c", "props/barrel.obj"), std::filesystem::path("/c/models/props/barrel.obj"));
  EXPECT_EQ(modelPath("/c", "/abs/tree.obj"), std::filesystem::path("/abs/tree.obj"));
}


// Flat shading by the first vertex: each triangle starts at a vertex of its own that carries its face
// normal, the shape and winding are kept, and far fewer vertices are made than three a triangle.
TEST(FlatLayout, EveryTriangleStartsAtItsOwnVertexWithItsFaceNormal) {
  for (MeshKind kind : {MeshKind::Box, MeshKind::Sphere, MeshKind::Capsule, MeshKind::Cylinder, MeshKind::Plane}) {
    const MeshData mesh = makePrimitive(kind);
    const FlatLayout flat = flatLayout(mesh);
    ASSERT_EQ(flat.indices.size(), mesh.indices.size()) << static_cast<int>(kind);
    std::set<std::uint32_t> starts;
    for (size_t t = 0; t < flat.indices.size(); t += 3) {
      EXPECT_TRUE(starts.insert(flat.indices[t]).second) << "a vertex starts one triangle only";
      const Vec3 a = mesh.positions[flat.source[flat.indices[t]]];
      const Vec3 b = mesh.positions[flat.source[flat.indices[t + 1]]];
      const Vec3 c = mesh.positions[flat.source[flat.indices[t + 2]]];
      const Vec3 face = glm::normalize(glm::cross(b - a, c - a));
      EXPECT_GT(glm::dot(flat.normals[flat.indices[t]], face), 0.999f) << "the first vertex has the face normal, facing out";
    }
    EXPECT_LT(flat.source.size(), mesh.indices.size()) << static_cast<int>(kind) << ": fewer than a copy a corner";
  }
}

}  // namespace
}  // namespace render
