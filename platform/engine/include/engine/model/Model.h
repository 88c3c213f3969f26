#pragma once
// A model read from a glTF 2.0 file: its node hierarchy, meshes with their materials and textures,
// skins and animation clips, as plain data the game samples on the CPU (poses, joint matrices) and
// the renderer uploads once. Coordinates are converted into the engine's left-handed world on
// loading (glTF is right-handed: X is mirrored), so nothing downstream needs to know.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"

namespace engine {

struct ModelVertex {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float u = 0, v = 0;  // v = 0 is the top row of a texture, as glTF has it
  Color colour;        // the vertex colour times the material's base colour
  std::array<std::uint16_t, 4> joints{0, 0, 0, 0};  // indices into the skin's joint list
  std::array<float, 4> weights{0, 0, 0, 0};         // sum to 1 on skinned meshes
};

struct ModelImage {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // top row first
};

// A run of triangles with one material. Its base colour is already in the vertex colours; only
// the texture (an index into Model::images, or −1) is left to the renderer.
struct ModelPrimitive {
  std::vector<ModelVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle, wound for the engine's left-handed world
  int image = -1;
  bool transparent = false;  // the material blends (alpha below 1)
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 translation{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  int mesh = -1;
  int skin = -1;
};

struct ModelSkin {
  std::string name;
  std::vector<int> joints;          // node indices
  std::vector<Mat4> inverseBind;    // one per joint
};

enum class ChannelPath { Translation, Rotation, Scale };
enum class Interpolation { Step, Linear };  // cubic-spline keys are read as linear through their values

struct AnimationChannel {
  int node = -1;
  ChannelPath path = ChannelPath::Translation;
  Interpolation interpolation = Interpolation::Linear;
  std::vector<float> times;   // seconds, rising
  std::vector<Vec4> values;   // xyz for translation and scale, xyzw for rotation
};

struct ModelClip {
  std::string name;
  float duration = 0;  // seconds: the last key of any channel
  std::vector<AnimationChannel> channels;
};

class Model : public Asset {
 public:
  static constexpr std::string_view kKind = "model";

  std::vector<ModelNode> nodes;
  std::vector<int> roots;
  std::vector<int> order;  // every node once, each after its parent
  std::vector<ModelMesh> meshes;
  std::vector<ModelSkin> skins;
  std::vector<ModelImage> images;
  std::vector<ModelClip> clips;

  int findNode(std::string_view name) const;  // −1 when absent
  int findClip(std::string_view name) const;  // −1 when absent; letter case ignored
  size_t triangleCount() const;
};

}  // namespace engine
