/*
 * Uploads meshes, images and glyph atlases to the GPU and caches them for reuse across frames.
 * Files are loaded on first request, and a failure is cached too, so it is warned about once and
 * then replaced by a fallback. Meshes supplied as data are instead kept by address and released at
 * a frame's end when nobody else holds them. GpuMesh fixes its per-vertex layout once, while
 * bindInstances points the per-instance attributes at a buffer before a draw. All of it needs a
 * current GL context.
 */
#include "GpuResources.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#include <stb/stb_image.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace render::detail {
namespace {

// Each triangle's first vertex carries the face's normal (flatLayout), so the lighting of the flat
// low-poly look is worked out once per vertex instead of once per pixel.
struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color colour;
  glm::vec4 joints;
  glm::vec4 weights;
};

// Records the buffer bound to GL_ARRAY_BUFFER at this moment into the bound vertex array, so both
// must be bound beforehand. GL takes the byte offset in the form of a pointer.
void floatAttribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// These numbers must match the attribute locations in the shaders. A mat4 attribute takes up four
// locations, so the next free one after the world matrix is 7.
constexpr GLuint kInstanceWorld = 3;   // four vec4 columns: 3..6
constexpr GLuint kInstanceColour = 7;
constexpr GLuint kNormal = 8;
constexpr GLuint kJoints = 9;
constexpr GLuint kWeights = 10;
constexpr GLuint kInstanceJointOffset = 11;

gl::Texture uploadRgba(int width, int height, const void* pixels, bool mipmaps) {
  gl::Texture texture = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Bilinear within the nearest mip level: half the texel reads of trilinear, and on flat low-poly
  // surfaces the step between levels does not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  // Coordinates outside 0..1 tile the image.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Has to follow the upload of the base level, from which the smaller ones are made. Without them
  // the mipmap filter chosen above would leave the texture incomplete.
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

}  // namespace

GpuMesh::GpuMesh(const MeshData& mesh)
    : vertexArray(gl::makeVertexArray()), vertices(gl::makeBuffer()), indices(gl::makeBuffer()) {
  const size_t count = mesh.positions.size();
  // Joints and weights count only when there is one of each per position; otherwise the whole mesh
  // is treated as rigid.
  skinned = !mesh.joints.empty() && mesh.joints.size() == count && mesh.weights.size() == count;
  const FlatLayout layout = flatLayout(mesh);
  std::vector<MeshVertex> packed;
  packed.reserve(layout.source.size());
  for (size_t v = 0; v < layout.source.size(); ++v) {
    // The layout may reorder or repeat vertices, so source maps each output vertex back to its
    // original. Normals come per output vertex, while all other data is looked up through i.
    const std::uint32_t i = layout.source[v];
    // Short or missing uv and colour arrays fall back to defaults. A rigid mesh puts its full
    // weight on joint 0.
    packed.push_back({mesh.positions[i], layout.normals[v], i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0),
                      i < mesh.colours.size() ? mesh.colours[i] : Color{}, skinned ? mesh.joints[i] : glm::vec4(0),
                      skinned ? mesh.weights[i] : glm::vec4(1, 0, 0, 0)});
  }
  glBindVertexArray(vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(packed.size() * sizeof(MeshVertex)), packed.data(), GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  floatAttribute(1, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  floatAttribute(2, 4, sizeof(MeshVertex), offsetof(MeshVertex, colour));
  floatAttribute(kNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  floatAttribute(kJoints, 4, sizeof(MeshVertex), offsetof(MeshVertex, joints));
  floatAttribute(kWeights, 4, sizeof(MeshVertex), offsetof(MeshVertex, weights));
  // The vertex array remembers this binding, so it must be made while that array is bound, and the
  // array is unbound at the end before other code binds index buffers.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(layout.indices.size() * sizeof(std::uint32_t)),
               layout.indices.data(), GL_STATIC_DRAW);
  indexCount = static_cast<GLsizei>(layout.indices.size());
  // Pixel data of the wrong size is skipped, since the upload would read past its end: a 64 by 32
  // image must have exactly 8192 bytes.
  if (mesh.texture && mesh.texture->width > 0 && mesh.texture->height > 0 &&
      mesh.texture->rgba.size() == static_cast<size_t>(mesh.texture->width) * mesh.texture->height * 4)
    texture = uploadRgba(mesh.texture->width, mesh.texture->height, mesh.texture->rgba.data(), true);
  // The sphere is centred on the bounding box and reaches the farthest vertex. Points (0,0,0),
  // (2,0,0) and (0,2,0) give centre (1,1,0) and a radius of about 1.41. It uses the positions as
  // stored, before any skinning.
  if (!mesh.positions.empty()) {
    Vec3 low = mesh.positions.front(), high = low;
    for (const Vec3& p : mesh.positions) {
      low = glm::min(low, p);
      high = glm::max(high, p);
    }
    boundsCentre = (low + high) * 0.5f;
    for (const Vec3& p : mesh.positions) boundsRadius = std::max(boundsRadius, glm::length(p - boundsCentre));
  }
  // Covers the four matrix columns and the colour, locations 3 to 7. A divisor of 1 advances them
  // once per instance; their pointers are set later by bindInstances.
  for (GLuint i = 0; i < 5; ++i) {
    glEnableVertexAttribArray(kInstanceWorld + i);
    glVertexAttribDivisor(kInstanceWorld + i, 1);
  }
  glEnableVertexAttribArray(kInstanceJointOffset);
  glVertexAttribDivisor(kInstanceJointOffset, 1);
  glBindVertexArray(0);
}

// Must run before each draw that starts at another instance: OpenGL 3.3 has no base-instance draw,
// so the start is built into the attribute offsets. The vertex array is left bound for the draw
// that follows.
void GpuMesh::bindInstances(GLuint instances, size_t firstInstance) const {
  glBindVertexArray(vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const size_t base = firstInstance * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(kInstanceWorld + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(kInstanceColour, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, colour)));
  glVertexAttribPointer(kInstanceJointOffset, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        reinterpret_cast<const void*>(base + offsetof(InstanceData, jointOffset)));
}

// --- Textures ------------------------------------------------------------------------------------

TextureCache::TextureCache(std::filesystem::path contentDir, Warn warn)
    : contentDir_(std::move(contentDir)), warn_(std::move(warn)) {
  // One opaque white texel stands in for an empty path or an image that failed to load, so callers
  // get a usable texture either way.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = uploadRgba(1, 1, white, false);
}

std::filesystem::path TextureCache::resolve(const std::string& path) const {
  const std::filesystem::path file = path;
  return file.is_absolute() ? file : contentDir_ / file;
}

GLuint TextureCache::get(const std::string& path) {
  if (path.empty()) return white_.id();
  auto found = textures_.find(path);
  if (found == textures_.end()) {
    int width = 0, height = 0, channels = 0;
    const std::string file = resolve(path).string();
    // The final 4 makes stb_image expand every image to RGBA, whatever the file holds, as
    // uploadRgba expects.
    stbi_uc* pixels = stbi_load(file.c_str(), &width, &height, &channels, 4);
    gl::Texture texture;
    if (pixels) {
      texture = uploadRgba(width, height, pixels, true);
      stbi_image_free(pixels);
    } else {
      warn_("texture:" + path, "cannot load texture " + file + ": " + stbi_failure_reason());
    }
    // An empty handle is stored after a failed load, so the file is not tried again and later
    // calls go straight to white.
    found = textures_.emplace(path, std::move(texture)).first;
  }
  return found->second ? found->second.id() : white_.id();
}

// --- Glyph atlases -------------------------------------------------------------------------------

GLuint GlyphTextures::get(const GlyphAtlas& atlas) {
  // The pixel size is the whole key, so one cache must serve a single font. A new entry starts as
  // an empty handle and is filled below.
  auto& texture = textures_[atlas.pixelSize];
  if (!texture) {
    texture = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    // Rows of single-byte pixels are packed without padding, and GL's default alignment of 4 would
    // misread widths that are not multiples of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.coverage.data());
    // Coverage becomes alpha over white, so text shares the plain UI shader.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at the atlas border from blending in the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return texture.id();
}

// --- Models --------------------------------------------------------------------------------------

ModelCache::ModelCache(std::filesystem::path contentDir, Warn warn)
    : contentDir_(std::move(contentDir)), warn_(std::move(warn)) {}

// Returns null for a model that could not be loaded. The null is cached, so the file is read and
// the warning given only once.
const GpuMesh* ModelCache::get(const std::string& name) {
  auto found = models_.find(name);
  if (found == models_.end()) {
    std::string error;
    const auto mesh = loadObj(modelPath(contentDir_, name), &error);
    if (!mesh) warn_("model:" + name, "cannot load model '" + name + "': " + error + " (drawn as a box)");
    found = models_.emplace(name, mesh ? std::make_unique<GpuMesh>(*mesh) : nullptr).first;
  }
  return found->second.get();
}

// --- Meshes as data ------------------------------------------------------------------------------

const GpuMesh& DataMeshCache::get(const std::shared_ptr<const MeshData>& data) {
  // The address serves as the key, and the entry keeps the data alive so that a new mesh cannot
  // turn up at the same address. Changes made to the data after the first call are not uploaded.
  auto found = meshes_.find(data.get());
  if (found == meshes_.end()) found = meshes_.emplace(data.get(), Entry{data, std::make_unique<GpuMesh>(*data)}).first;
  return *found->second.mesh;
}

void DataMeshCache::endFrame() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // A count of 1 means the cache holds the last reference, so no caller can ask for this mesh
    // again. Erasing also deletes its GL objects, and erase returns the next entry to continue
    // from.
    if (it->second.data.use_count() == 1) {
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render::detail
