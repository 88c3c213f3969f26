/*
 * Turns a glTF 2.0 model, binary or JSON, into the engine's Model. loadGltfFile reads the bytes
 * and passes them to loadGltfFromMemory, which parses them with tinygltf and runs a Converter over
 * the result. The Converter's steps have an order: skins and clips check their indices against the
 * nodes already made, and the final check needs meshes, nodes and skins. Vertex, index and key
 * data come through Reader, which checks ranges before it copies. Bad input that is found throws
 * an AssetError naming the model.
 */
#include "engine/model/GltfLoader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {

namespace {

// glTF is right-handed, the engine left-handed: X is mirrored on the way in.
Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring X reverses turns about Y and Z and keeps those about X: +90° about Y becomes −90°.
Quat mirrored(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }
Mat4 mirrored(const Mat4& m) {
  // flip is its own inverse, so this is a change of basis, and mirrored matrices still multiply as
  // the originals did. A move of (2, 0, 0) becomes (−2, 0, 0).
  const Mat4 flip = glm::scale(Mat4(1), Vec3(-1, 1, 1));
  return flip * m * flip;
}

// Copies accessor data into plain vectors. It keeps a reference to the parsed model, which must
// outlive it, and the name, which starts each error. The `what` passed to its methods says which
// part of the model was being read.
class Reader {
 public:
  Reader(const tinygltf::Model& gltf, std::string name) : gltf_(gltf), name_(std::move(name)) {}

  [[noreturn]] void fail(const std::string& what) const { throw AssetError("model '" + name_ + "': " + what); }

  // An accessor's elements as up to four floats each (normalised integers scaled to 0..1 or −1..1,
  // other integers as their values). Checks that every element lies inside its buffer.
  std::vector<Vec4> floats(int index, int expectedType, const std::string& what) const {
    const tinygltf::Accessor& accessor = accessorAt(index, what);
    if (accessor.type != expectedType) fail(what + ": accessor " + std::to_string(index) + " has the wrong element type");
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    // Components an element lacks stay 0, so a VEC3 comes back with w = 0; callers that need
    // another w must set it.
    std::vector<Vec4> out(accessor.count, Vec4(0));
    forEachElement(accessor, what, [&](size_t i, const unsigned char* at, int size) {
      for (int c = 0; c < components && c < 4; ++c) out[i][c] = component(at + c * size, accessor.componentType, accessor.normalized);
    });
    return out;
  }

  std::vector<Mat4> matrices(int index, const std::string& what) const {
    const tinygltf::Accessor& accessor = accessorAt(index, what);
    // Matrices are copied as raw bytes, which works because glTF and glm both store float matrices
    // column by column; another component type would need converting.
    if (accessor.type != TINYGLTF_TYPE_MAT4 || accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT)
      fail(what + ": accessor " + std::to_string(index) + " must hold float 4×4 matrices");
    std::vector<Mat4> out(accessor.count);
    forEachElement(accessor, what, [&](size_t i, const unsigned char* at, int) { std::memcpy(&out[i], at, sizeof(Mat4)); });
    return out;
  }

  std::vector<std::uint32_t> indices(int index, const std::string& what) const {
    const tinygltf::Accessor& accessor = accessorAt(index, what);
    if (accessor.type != TINYGLTF_TYPE_SCALAR) fail(what + ": indices must be scalars");
    const int type = accessor.componentType;
    // Signed and float types are refused, so an index can not be negative or fractional.
    if (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
      fail(what + ": indices must be unsigned integers");
    std::vector<std::uint32_t> out(accessor.count);
    forEachElement(accessor, what, [&](size_t i, const unsigned char* at, int) {
      out[i] = static_cast<std::uint32_t>(component(at, type, false));
    });
    return out;
  }

  size_t count(int index, const std::string& what) const { return accessorAt(index, what).count; }

 private:
  const tinygltf::Accessor& accessorAt(int index, const std::string& what) const {
    // An index left out of the file is −1 in tinygltf, so this also catches a reference that is
    // missing.
    if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
      fail(what + ": no accessor " + std::to_string(index));
    const tinygltf::Accessor& accessor = gltf_.accessors[static_cast<size_t>(index)];
    // A sparse accessor keeps replacement values apart from its buffer view; reading the view
    // alone would quietly give wrong data.
    if (accessor.sparse.isSparse) fail(what + ": sparse accessors are not read");
    return accessor;
  }

  template <class Fn>
  void forEachElement(const tinygltf::Accessor& accessor, const std::string& what, Fn&& fn) const {
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
    // tinygltf returns −1 for types it does not know, and doubles take 8 bytes, so both are
    // refused here.
    if (size <= 0 || size > 4 || components <= 0) fail(what + ": unsupported component type");
    // Returns before the range check, where count − 1 would wrap round for an empty accessor.
    if (accessor.count == 0) return;
    // An accessor with no buffer view has index −1 and is refused, not read as zeros.
    if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf_.bufferViews.size())
      fail(what + ": accessor without a readable buffer view");
    const tinygltf::BufferView& view = gltf_.bufferViews[static_cast<size_t>(accessor.bufferView)];
    if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= gltf_.buffers.size()) fail(what + ": buffer view without a buffer");
    const std::vector<unsigned char>& data = gltf_.buffers[static_cast<size_t>(view.buffer)].data;
    const size_t element = static_cast<size_t>(size) * static_cast<size_t>(components);
    // A stride of 0 means tightly packed, so float VEC3 elements follow each other every 12 bytes;
    // interleaved vertices give a larger stride.
    const size_t stride = view.byteStride ? view.byteStride : element;
    if (stride < element) fail(what + ": buffer view stride is shorter than an element");
    // Offsets of the accessor count from its view, and those of the view from the buffer. As an
    // example, a 40-byte view of packed 12-byte elements holds three, as 2 × 12 + 12 = 36, and
    // refuses a fourth, which would end at 48.
    const size_t begin = view.byteOffset + accessor.byteOffset;
    const size_t viewEnd = view.byteOffset + view.byteLength;
    // (count − 1) strides and one element must fit in the view, and the view in the buffer.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset ||
        accessor.byteOffset > view.byteLength || accessor.count > (SIZE_MAX - element) / stride ||
        begin + (accessor.count - 1) * stride + element > viewEnd)
      fail(what + ": accessor reaches past the end of its buffer");
    for (size_t i = 0; i < accessor.count; ++i) fn(i, data.data() + begin + i * stride, size);
  }

  // Reads one number as a float. The multi-byte types are copied with memcpy because the address
  // need not be aligned for them.
  static float component(const unsigned char* at, int type, bool normalized) {
    switch (type) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        std::memcpy(&f, at, 4);
        // NaN and infinity become 0, so they do not spread into positions, weights or key times.
        return std::isfinite(f) ? f : 0.0f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? at[0] / 255.0f : at[0];
      case TINYGLTF_COMPONENT_TYPE_BYTE: {
        const auto v = static_cast<signed char>(at[0]);
        // −128 / 127 lies just below −1, so it is clamped; −128 and −127 both give −1.
        return normalized ? std::max(v / 127.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? v / 65535.0f : v;
      }
      case TINYGLTF_COMPONENT_TYPE_SHORT: {
        std::int16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, at, 4);
        return static_cast<float>(v);
      }
      default: return 0;
    }
  }

  const tinygltf::Model& gltf_;
  std::string name_;
};

// Builds one Model from one parsed file, with a method for each kind of content. Lists keep the
// order of the file, so glTF indices of images, meshes, nodes and skins are valid in the Model
// without translation. It holds a reference to the parsed model and must not outlive it.
class Converter {
 public:
  Converter(const tinygltf::Model& gltf, const std::string& name) : gltf_(gltf), read_(gltf, name) {}

  std::shared_ptr<Model> run() {
    auto model = std::make_shared<Model>();
    images(*model);
    meshes(*model);
    nodes(*model);
    skins(*model);
    clips(*model);
    checkMeshesAgainstSkins(*model);
    return model;
  }

 private:
  void images(Model& model) {
    for (const tinygltf::Image& image : gltf_.images) {
      ModelImage out;
      out.name = image.name;
      // The size must match exactly, since the loop below indexes the pixels without further
      // checks: a 2×2 image with 3 channels has 12 bytes.
      if (image.width <= 0 || image.height <= 0 || image.bits != 8 || image.component < 1 || image.component > 4 ||
          image.image.size() != static_cast<size_t>(image.width) * image.height * image.component)
        read_.fail("image '" + image.name + "' could not be decoded (8-bit PNG or JPEG, embedded)");
      out.width = image.width;
      out.height = image.height;
      out.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
      const auto channels = static_cast<size_t>(image.component);
      for (size_t p = 0; p < out.rgba.size() / 4; ++p) {
        const unsigned char* in = &image.image[p * channels];
        // One channel is grey, two are grey and alpha, three are RGB and four RGBA. Grey is copied
        // into all three colours, and alpha is 255 where the image has none.
        const unsigned char grey = in[0];
        out.rgba[p * 4 + 0] = grey;
        out.rgba[p * 4 + 1] = channels >= 3 ? in[1] : grey;
        out.rgba[p * 4 + 2] = channels >= 3 ? in[2] : grey;
        out.rgba[p * 4 + 3] = channels == 4 ? in[3] : channels == 2 ? in[1] : 255;
      }
      model.images.push_back(std::move(out));
    }
  }

  // Follows material to texture to image and returns the image's index, or −1 when the material
  // has no base colour texture.
  int imageOfMaterial(const tinygltf::Material& material) const {
    const int texture = material.pbrMetallicRoughness.baseColorTexture.index;
    if (texture < 0) return -1;
    if (static_cast<size_t>(texture) >= gltf_.textures.size()) read_.fail("material '" + material.name + "' names no texture");
    const int source = gltf_.textures[static_cast<size_t>(texture)].source;
    if (source < 0 || static_cast<size_t>(source) >= gltf_.images.size())
      read_.fail("texture of material '" + material.name + "' has no image");
    return source;
  }

  void meshes(Model& model) {
    for (const tinygltf::Mesh& mesh : gltf_.meshes) {
      ModelMesh out;
      out.name = mesh.name;
      for (const tinygltf::Primitive& primitive : mesh.primitives) out.primitives.push_back(convert(primitive, mesh.name));
      model.meshes.push_back(std::move(out));
    }
  }

  // The positions set the vertex count, and other attributes must match it. Indices are then read
  // or made up, checked and turned over, and last the material is applied to the finished
  // vertices.
  ModelPrimitive convert(const tinygltf::Primitive& primitive, const std::string& meshName) {
    const std::string what = "mesh '" + meshName + "'";
    // −1 is tinygltf's value for a mode that was not set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) read_.fail(what + ": only triangle lists are drawn");
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) read_.fail(what + ": a primitive without positions");
    ModelPrimitive out;
    const std::vector<Vec4> positions = read_.floats(position->second, TINYGLTF_TYPE_VEC3, what + " positions");
    out.vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) out.vertices[i].position = mirrored(Vec3(positions[i]));

    // An attribute the primitive lacks leaves the vertices' default values. The count is compared
    // before apply runs, because values and vertices are walked with the same index.
    auto attribute = [&](const char* key, int type, auto&& apply) {
      const auto it = primitive.attributes.find(key);
      if (it == primitive.attributes.end()) return;
      const std::vector<Vec4> values = read_.floats(it->second, type, what + " " + key);
      if (values.size() != out.vertices.size()) read_.fail(what + ": " + key + " has another count than the positions");
      for (size_t i = 0; i < values.size(); ++i) apply(out.vertices[i], values[i]);
    };
    // Normals are mirrored like the positions, or the light would fall from the wrong side in X.
    attribute("NORMAL", TINYGLTF_TYPE_VEC3, [](ModelVertex& v, Vec4 n) { v.normal = mirrored(Vec3(n)); });
    attribute("TEXCOORD_0", TINYGLTF_TYPE_VEC2, [](ModelVertex& v, Vec4 t) {
      v.u = t.x;
      v.v = t.y;
    });
    const auto colours = primitive.attributes.find("COLOR_0");
    if (colours != primitive.attributes.end()) {
      // Colours may have three or four components, and floats accepts one type at a time, so the
      // type is looked up first. read_.count throws on a bad index, so it has to run before the
      // accessor is taken directly from the list.
      const int type = read_.count(colours->second, what) ? gltf_.accessors[static_cast<size_t>(colours->second)].type : TINYGLTF_TYPE_VEC4;
      attribute("COLOR_0", type == TINYGLTF_TYPE_VEC3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4, [type](ModelVertex& v, Vec4 c) {
        // floats leaves w at 0 for a VEC3, which would make the vertex fully transparent, so alpha
        // is set to 1.
        v.colour = {c.x, c.y, c.z, type == TINYGLTF_TYPE_VEC3 ? 1.0f : c.w};
      });
    }
    attribute("JOINTS_0", TINYGLTF_TYPE_VEC4, [&](ModelVertex& v, Vec4 j) {
      for (int k = 0; k < 4; ++k) {
        // The skin is not known here, as it belongs to the node, so this is just the general limit
        // that must hold before the cast to 16 bits. checkMeshesAgainstSkins compares with the
        // real joint count later.
        if (j[k] < 0 || j[k] >= static_cast<float>(kMaxSkinJoints)) read_.fail(what + ": a joint index beyond the skin");
        v.joints[static_cast<size_t>(k)] = static_cast<std::uint16_t>(j[k]);
      }
    });
    attribute("WEIGHTS_0", TINYGLTF_TYPE_VEC4, [](ModelVertex& v, Vec4 w) {
      // Negative weights count as 0 and the rest are scaled to a sum of 1: (2, 1, 1, 0) becomes
      // (0.5, 0.25, 0.25, 0). With nothing left to scale, the vertex hangs wholly on its first
      // joint, which avoids dividing by zero.
      w = glm::max(w, Vec4(0));
      const float sum = w.x + w.y + w.z + w.w;
      const Vec4 normalised = sum > 1e-6f ? w / sum : Vec4(1, 0, 0, 0);
      for (int k = 0; k < 4; ++k) v.weights[static_cast<size_t>(k)] = normalised[k];
    });

    if (primitive.indices >= 0) {
      out.indices = read_.indices(primitive.indices, what + " indices");
    } else {
      // Without indices the vertices are taken in order, 0, 1, 2 and so on, so the checks and the
      // winding swap below treat both kinds alike.
      out.indices.resize(out.vertices.size());
      for (size_t i = 0; i < out.indices.size(); ++i) out.indices[i] = static_cast<std::uint32_t>(i);
    }
    if (out.indices.size() % 3 != 0) read_.fail(what + ": an index count that is not whole triangles");
    for (std::uint32_t index : out.indices)
      if (index >= out.vertices.size()) read_.fail(what + ": an index past the last vertex");
    // Mirroring turns the winding over; swapping two corners turns it back.
    for (size_t t = 0; t + 2 < out.indices.size(); t += 3) std::swap(out.indices[t + 1], out.indices[t + 2]);

    if (primitive.material >= 0) {
      if (static_cast<size_t>(primitive.material) >= gltf_.materials.size()) read_.fail(what + ": no such material");
      const tinygltf::Material& material = gltf_.materials[static_cast<size_t>(primitive.material)];
      const std::vector<double>& f = material.pbrMetallicRoughness.baseColorFactor;
      const Color base = f.size() == 4 ? Color{static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                                              static_cast<float>(f[3])}
                                       : Color{};
      // The base colour is multiplied into the vertices, so the primitive itself carries no tint:
      // a vertex red of 0.5 under a factor of 0.8 becomes 0.4.
      for (ModelVertex& v : out.vertices) v.colour = {v.colour.r * base.r, v.colour.g * base.g, v.colour.b * base.b, v.colour.a * base.a};
      out.image = imageOfMaterial(material);
      // Alpha-tested materials ("MASK") count as opaque here.
      out.transparent = material.alphaMode == "BLEND";
    }
    return out;
  }

  void nodes(Model& model) {
    const size_t n = gltf_.nodes.size();
    // All nodes exist before the loop starts, because a node sets the parent of children that may
    // come later in the list, and the references taken below must stay valid.
    model.nodes.resize(n);
    for (size_t i = 0; i < n; ++i) {
      const tinygltf::Node& in = gltf_.nodes[i];
      ModelNode& out = model.nodes[i];
      out.name = in.name;
      if (in.mesh >= 0 && static_cast<size_t>(in.mesh) >= gltf_.meshes.size()) read_.fail("node '" + in.name + "' names no mesh");
      if (in.skin >= 0 && static_cast<size_t>(in.skin) >= gltf_.skins.size()) read_.fail("node '" + in.name + "' names no skin");
      out.mesh = in.mesh;
      out.skin = in.skin;
      // A node gives its transform either as one matrix or as separate translation, rotation and
      // scale; parts that are left out keep ModelNode's defaults.
      if (in.matrix.size() == 16) {
        Mat4 m;
        // The 16 numbers are column by column, so k = 13 goes to m[3][1], the Y of the
        // translation.
        for (int k = 0; k < 16; ++k) m[k / 4][k % 4] = static_cast<float>(in.matrix[static_cast<size_t>(k)]);
        Vec3 skew;
        Vec4 perspective;
        // Mirrored as a whole first, so the three parts come out in engine space. Skew and
        // perspective are dropped, as ModelNode is given no place for them.
        glm::decompose(mirrored(m), out.scale, out.rotation, out.translation, skew, perspective);
      } else {
        if (in.translation.size() == 3)
          out.translation = mirrored(Vec3(in.translation[0], in.translation[1], in.translation[2]));
        // glTF stores a quaternion as x, y, z, w, while the constructor takes w first.
        if (in.rotation.size() == 4)
          out.rotation = glm::normalize(mirrored(Quat(static_cast<float>(in.rotation[3]), static_cast<float>(in.rotation[0]),
                                                      static_cast<float>(in.rotation[1]), static_cast<float>(in.rotation[2]))));
        // Scale needs no mirroring: flipping X before and after a scale along the axes cancels
        // out.
        if (in.scale.size() == 3) out.scale = Vec3(in.scale[0], in.scale[1], in.scale[2]);
      }
      for (int child : in.children) {
        if (child < 0 || static_cast<size_t>(child) >= n) read_.fail("node '" + in.name + "' has a child that does not exist");
        ModelNode& c = model.nodes[static_cast<size_t>(child)];
        // Also refuses a child listed twice and a node that is its own child. With one parent at
        // most, what remains is a set of trees or a cycle.
        if (c.parent >= 0 || static_cast<size_t>(child) == i) read_.fail("node " + std::to_string(child) + " has two parents");
        c.parent = static_cast<int>(i);
        out.children.push_back(child);
      }
    }
    for (size_t i = 0; i < n; ++i)
      if (model.nodes[i].parent < 0) model.roots.push_back(static_cast<int>(i));
    // Parent first, depth first. A node never reached from a root sits on a cycle.
    std::vector<int> stack(model.roots.rbegin(), model.roots.rend());
    // Children are pushed in reverse so that the first is popped first. If root 0 has children 1
    // and 2, and 1 has child 3, the order is 0, 1, 3, 2.
    while (!stack.empty()) {
      const int node = stack.back();
      stack.pop_back();
      model.order.push_back(node);
      const auto& children = model.nodes[static_cast<size_t>(node)].children;
      stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    if (model.order.size() != n) read_.fail("its nodes form a cycle");
  }

  // Runs after nodes, since joints are checked against model.nodes. Each skin ends up with exactly
  // one inverse bind matrix per joint, at the same place in its list.
  void skins(Model& model) {
    for (const tinygltf::Skin& skin : gltf_.skins) {
      ModelSkin out;
      out.name = skin.name;
      if (skin.joints.empty() || skin.joints.size() > kMaxSkinJoints)
        read_.fail("skin '" + skin.name + "' has " + std::to_string(skin.joints.size()) + " joints (1 to " +
                   std::to_string(kMaxSkinJoints) + " are drawn)");
      for (int joint : skin.joints) {
        if (joint < 0 || static_cast<size_t>(joint) >= model.nodes.size()) read_.fail("skin '" + skin.name + "' names a joint that does not exist");
        out.joints.push_back(joint);
      }
      if (skin.inverseBindMatrices >= 0) {
        // The bind matrices need the same mirroring as vertices and nodes, or the joints would
        // pull the mesh out of shape.
        for (const Mat4& m : read_.matrices(skin.inverseBindMatrices, "skin '" + skin.name + "'")) out.inverseBind.push_back(mirrored(m));
        if (out.inverseBind.size() != out.joints.size()) read_.fail("skin '" + skin.name + "' has another number of bind matrices than joints");
      } else {
        // glTF takes missing bind matrices as identity.
        out.inverseBind.assign(out.joints.size(), Mat4(1));
      }
      model.skins.push_back(std::move(out));
    }
  }

  // Turns each channel and its sampler into matching lists of times and values. Values are stored
  // in engine space, mirrored in the same way as the nodes they will drive.
  void clips(Model& model) {
    for (const tinygltf::Animation& animation : gltf_.animations) {
      ModelClip clip;
      clip.name = animation.name;
      const std::string what = "animation '" + animation.name + "'";
      for (const tinygltf::AnimationChannel& channel : animation.channels) {
        if (channel.target_path == "weights") continue;  // morph targets are not drawn
        if (channel.target_node < 0 || static_cast<size_t>(channel.target_node) >= model.nodes.size())
          read_.fail(what + ": a channel for a node that does not exist");
        if (channel.sampler < 0 || static_cast<size_t>(channel.sampler) >= animation.samplers.size())
          read_.fail(what + ": a channel without its sampler");
        const tinygltf::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(channel.sampler)];
        AnimationChannel out;
        out.node = channel.target_node;
        if (channel.target_path == "translation") out.path = ChannelPath::Translation;
        else if (channel.target_path == "rotation") out.path = ChannelPath::Rotation;
        else if (channel.target_path == "scale") out.path = ChannelPath::Scale;
        else read_.fail(what + ": unknown channel path '" + channel.target_path + "'");
        // Cubic splines are played as linear too, from the key values picked out below.
        out.interpolation = sampler.interpolation == "STEP" ? Interpolation::Step : Interpolation::Linear;
        for (const Vec4& t : read_.floats(sampler.input, TINYGLTF_TYPE_SCALAR, what + " key times")) out.times.push_back(t.x);
        // Equal times are allowed: 0, 1, 1, 2 passes, while 0, 2, 1 is refused.
        for (size_t k = 1; k < out.times.size(); ++k)
          if (!(out.times[k] >= out.times[k - 1])) read_.fail(what + ": key times that go back");
        // The times are in order by now, so checking the first one covers the rest.
        if (!out.times.empty() && out.times.front() < 0) read_.fail(what + ": a key before time 0");
        const int type = out.path == ChannelPath::Rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3;
        std::vector<Vec4> values = read_.floats(sampler.output, type, what + " key values");
        if (sampler.interpolation == "CUBICSPLINE") {
          // In-tangent, value, out-tangent per key: the values alone.
          std::vector<Vec4> middle;
          // Two keys come as six values, of which those at 1 and 4 are kept.
          for (size_t k = 1; k < values.size(); k += 3) middle.push_back(values[k]);
          values = std::move(middle);
        }
        // Compared after the tangents are gone, so a single rule serves all interpolations: one
        // value for each time.
        if (values.size() != out.times.size()) read_.fail(what + ": key values do not match the key times");
        for (Vec4& v : values) {
          if (out.path == ChannelPath::Rotation) {
            const Quat q = mirrored(Quat(v.w, v.x, v.y, v.z));
            const float length = glm::length(q);
            // Stored as x, y, z, w at unit length. A quaternion too short to scale becomes the
            // identity instead of a division by almost zero.
            v = length > 1e-6f ? Vec4(q.x, q.y, q.z, q.w) / length : Vec4(0, 0, 0, 1);
          } else if (out.path == ChannelPath::Translation) {
            // Translations flip X like positions do; scales pass through unchanged, as they do for
            // nodes.
            v.x = -v.x;
          }
        }
        out.values = std::move(values);
        // The clip lasts as long as its latest key: channels ending at 1.5 and 2 give a duration
        // of 2.
        if (!out.times.empty()) clip.duration = std::max(clip.duration, out.times.back());
        clip.channels.push_back(std::move(out));
      }
      model.clips.push_back(std::move(clip));
    }
  }

  // A skinned mesh's joint indices must name joints of the skin its node uses.
  void checkMeshesAgainstSkins(const Model& model) const {
    // Done per node because the same mesh can be used by nodes with different skins. The mesh and
    // skin indices were checked in nodes, so they can be used directly here.
    for (const ModelNode& node : model.nodes) {
      if (node.mesh < 0) continue;
      // Without a skin the count is 0, and the max below then lets joint 0 alone pass. Joints with
      // weight 0 are ignored, as they do not move the vertex.
      const size_t joints = node.skin >= 0 ? model.skins[static_cast<size_t>(node.skin)].joints.size() : 0;
      for (const ModelPrimitive& p : model.meshes[static_cast<size_t>(node.mesh)].primitives)
        for (const ModelVertex& v : p.vertices)
          for (size_t k = 0; k < 4; ++k)
            if (v.weights[k] > 0 && v.joints[k] >= std::max<size_t>(joints, 1))
              read_.fail("mesh '" + model.meshes[static_cast<size_t>(node.mesh)].name + "' uses joint " +
                         std::to_string(v.joints[k]) + " of a skin with " + std::to_string(joints));
    }
  }

  const tinygltf::Model& gltf_;
  Reader read_;
};

// This and the three functions below replace tinygltf's file access: no file exists, none is read
// and none is written. A model therefore has to carry its buffers and images inside itself.
bool refuseFile(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "models do not read other files ('" + path + "')\n";
  return false;
}
bool noFile(const std::string&, void*) { return false; }
std::string samePath(const std::string& path, void*) { return path; }
bool noWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

}  // namespace

std::shared_ptr<Model> loadGltfFromMemory(const unsigned char* bytes, size_t size, const std::string& name) {
  // Checked first, so the size fits the unsigned int that tinygltf takes.
  if (size > kMaxModelFileBytes) throw AssetError("model '" + name + "' is larger than 64 MiB");
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({&noFile, &samePath, &refuseFile, &noWrite, nullptr});
  loader.SetStoreOriginalJSONForExtrasAndExtensions(false);
  tinygltf::Model gltf;
  std::string error, warning;
  // Binary glTF starts with these four bytes; anything else is tried as JSON. The length test
  // keeps memcmp from reading past a shorter input.
  const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
  const bool ok = binary ? loader.LoadBinaryFromMemory(&gltf, &error, &warning, bytes, static_cast<unsigned int>(size), "")
                         : loader.LoadASCIIFromString(&gltf, &error, &warning, reinterpret_cast<const char*>(bytes),
                                                      static_cast<unsigned int>(size), "");
  // Trailing newlines and blanks are cut from the parser's text so it ends our message neatly.
  if (!ok) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    throw AssetError("model '" + name + "' is not a readable glTF 2.0 file: " + (error.empty() ? "no details" : error));
  }
  // The Converter copies what it needs into the Model, so gltf may go away when this returns.
  return Converter(gltf, name).run();
}

std::shared_ptr<Model> loadGltfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError("cannot read model '" + path + "'");
  std::error_code ec;
  // With an error code, a missing file or a directory leads to the AssetError below and not to a
  // filesystem exception. The limit is tested before the buffer is allocated.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxModelFileBytes) throw AssetError("model '" + path + "' is missing or larger than 64 MiB");
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Fewer bytes than the size announced, as when the file shrinks in between, is an error and not
  // a shorter model.
  if (static_cast<size_t>(in.gcount()) != bytes.size()) throw AssetError("cannot read model '" + path + "'");
  return loadGltfFromMemory(bytes.data(), bytes.size(), path);
}

}  // namespace engine
