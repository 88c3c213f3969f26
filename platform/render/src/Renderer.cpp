/*
 * Draws a DrawList with OpenGL: the 3D views first, perhaps at reduced size, then the screen UI at
 * full size. Renderer::render picks the targets, uploads the joint matrices and calls renderView
 * for the main camera and the inset. Within a view the passes depend on their order, for the depth
 * they test against and for uniforms and GL state left by earlier ones. The build functions refill
 * vectors shared in Impl, so each result must be drawn before the next build. present and
 * captureFrame read the finished frame from the output target.
 */
#include "render/Renderer.h"

#include "GpuResources.h"
#include "RenderTarget.h"
#include "Shaders.h"
#include "UiGeometry.h"
#include "ViewMath.h"
#include "render/Text.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <tuple>

namespace render {
namespace {

using detail::GpuMesh;
using detail::InstanceData;
using detail::UiVertex;
using detail::View;

// Impl::primitives is indexed by MeshKind, so every kind with a built-in shape must come before
// Model in the enum.
constexpr int kPrimitiveCount = static_cast<int>(MeshKind::Model);
constexpr GLint kJointUnit = 2;  // texture units: 0 the mesh's texture, 1 the shadow map, 2 the joints
constexpr float kLargeRadius = 25;    // metres: meshes this big are drawn after the rest
// Added to the distance of large meshes when sorting. It puts them behind the small ones as long
// as real distances stay well below 100000.
constexpr float kLargeDepth = 1e5f;

std::filesystem::path defaultContentDir() {
  // A variable that is set but empty counts as unset.
  if (const char* fromEnvironment = std::getenv("TORVANE_CONTENT_DIR"); fromEnvironment && *fromEnvironment)
    return fromEnvironment;
  return "content";
}

RendererSettings withDefaults(RendererSettings settings) {
  // The content directory must be settled first, because the default font path is derived from it.
  if (settings.contentDir.empty()) settings.contentDir = defaultContentDir();
  if (settings.fontPath.empty()) settings.fontPath = defaultFontPath(settings.contentDir);
  return settings;
}

// What shows where nothing is drawn: the solid colour, or the sky's horizon under the gradient.
Color background(const Sky& sky) { return sky.mode == SkyMode::SolidColour ? sky.clearColour : sky.horizon; }

bool isTransparent(const MeshInstance& instance) { return instance.colour.a < 0.999f; }

glm::vec3 rgb(Color c) { return {c.r, c.g, c.b}; }
glm::vec3 lightColour(const DirectionalLight& light) { return rgb(light.colour) * light.intensity; }
glm::vec3 lightDirection(const DirectionalLight& light) {
  const float length = glm::length(light.direction);
  // A direction of no length cannot be normalised, so such a light shines straight down.
  return length > 1e-6f ? light.direction / length : Vec3(0, -1, 0);
}

void enableBlending(bool additive) {
  glEnable(GL_BLEND);
  if (additive) {
    // Adds the source, weighted by its alpha, to the colour and leaves the target's alpha as it
    // was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    // The alpha channel keeps coverage, so captured frames stay opaque over the scene.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

// Tiling fractal value noise for the sky's clouds: four octaves on lattices that wrap at the
// texture's edge, so the clouds repeat without a seam.
gl::Texture makeCloudNoise() {
  constexpr int kSize = 256;
  // A repeatable pseudo-random value from 0 to 1 for a lattice point. Taking the coordinates
  // modulo the period makes point 8 of an 8-wide lattice equal to point 0, which is what lets the
  // texture tile.
  auto lattice = [](int x, int y, int period) {
    std::uint32_t h = static_cast<std::uint32_t>(x % period) * 73856093u ^ static_cast<std::uint32_t>(y % period) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65535.0f;
  };
  std::vector<std::uint8_t> texels(kSize * kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float sum = 0, weight = 0.5f;
      for (int octave = 0, period = 8; octave < 4; ++octave, period *= 2, weight *= 0.5f) {
        // Texel 100 on the 8-wide lattice lies at 100 * 8 / 256 = 3.125: between points 3 and 4,
        // an eighth of the way along.
        const float fx = static_cast<float>(x) * static_cast<float>(period) / kSize;
        const float fy = static_cast<float>(y) * static_cast<float>(period) / kSize;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        // The smoothstep curve is flat at both ends, so the slope does not jump at the lattice
        // lines and the grid does not show.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const float top = glm::mix(lattice(ix, iy, period), lattice(ix + 1, iy, period), sx);
        const float bottom = glm::mix(lattice(ix, iy + 1, period), lattice(ix + 1, iy + 1, period), sx);
        sum += weight * glm::mix(top, bottom, sy);
      }
      // The four weights, 0.5 + 0.25 + 0.125 + 0.0625, add up to 0.9375; dividing by that restores
      // the full 0 to 1 range.
      texels[static_cast<size_t>(y) * kSize + x] = static_cast<std::uint8_t>(std::clamp(sum / 0.9375f, 0.0f, 1.0f) * 255);
    }
  }
  gl::Texture texture = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
  // This filter reads mipmaps, so the texture is not complete until glGenerateMipmap has run
  // below.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glGenerateMipmap(GL_TEXTURE_2D);
  return texture;
}

// A run of instances drawn with one call: same mesh, texture and winding.
struct MeshBatch {
  // The struct serves twice: as the sort key of a single instance, where first and count are
  // unused, and as a finished batch, where they give a range in the instance buffer.
  const GpuMesh* mesh = nullptr;
  GLuint texture = 0;
  bool mirrored = false;
  bool castsShadows = true;
  bool skinned = false;  // drawn with each instance's joint matrices
  float jointOffset = 0;  // per instance: where its joint matrices start
  size_t first = 0;
  size_t count = 0;
};

// World-space quads of lines, particles and decals, drawn in batches of one texture and blend.
struct UnlitVertex {
  Vec3 position;
  Vec2 uv;
  Color colour;
  float shape;
};

// The value travels to the unlit program as a float in each vertex, so renumbering these changes
// what the shader receives.
enum class UnlitShape { Solid = 0, SoftDisc = 1, CrispDisc = 2 };

struct UnlitBatch {
  GLuint texture = 0;  // 0: untextured
  bool additive = false;
  bool decal = false;  // pulled towards the camera in depth to sit on its surface
  size_t first = 0;
  size_t count = 0;
};

struct UiBatch {
  GLuint texture = 0;
  std::optional<Rect> clip;
  size_t first = 0;
  size_t count = 0;
};

}  // namespace

struct Renderer::Impl {
  // Declared before the font and the caches because they are built from its completed paths, and
  // members are initialised in the order of declaration.
  RendererSettings settings;
  std::unique_ptr<Font> font;
  std::set<std::string> warned;

  // The programs, buffers and textures here are made by member initialisers, so a GL context must
  // be current before an Impl is constructed.
  gl::Program meshProgram{"mesh", shaders::source({shaders::kSkinning, shaders::kMeshVertex}).c_str(),
                          shaders::source({shaders::kFog, shaders::kMeshFragment}).c_str()};
  gl::Program shadowProgram{"shadow", shaders::source({shaders::kSkinning, shaders::kShadowVertex}).c_str(),
                            shaders::source({shaders::kShadowFragment}).c_str()};
  gl::Program copyProgram{"copy", shaders::source({shaders::kCopyVertex}).c_str(),
                          shaders::source({shaders::kCopyFragment}).c_str()};
  gl::Program skyProgram{"sky", shaders::source({shaders::kSkyVertex}).c_str(),
                         shaders::source({shaders::kSkyFragment}).c_str()};
  gl::Program unlitProgram{"unlit", shaders::source({shaders::kUnlitVertex}).c_str(),
                           shaders::source({shaders::kFog, shaders::kUnlitFragment}).c_str()};
  gl::Program uiProgram{"ui", shaders::source({shaders::kUiAttributes, shaders::kUiVertex}).c_str(),
                        shaders::source({shaders::kUiFragment}).c_str()};
  gl::Program worldUiProgram{"world ui", shaders::source({shaders::kUiAttributes, shaders::kWorldUiVertex}).c_str(),
                             shaders::source({shaders::kUiFragment}).c_str()};

  std::vector<std::unique_ptr<GpuMesh>> primitives;
  detail::TextureCache textures;
  detail::ModelCache models;
  detail::DataMeshCache dataMeshes;
  // Points into the caller's list and is set anew by each render(), so it must not be used outside
  // one.
  const std::vector<Mat4>* joints = nullptr;  // this frame's DrawList::joints
  gl::Buffer jointBuffer = gl::makeBuffer();   // the same, as the joint texture's storage
  gl::Texture jointTexture = gl::makeTexture();
  detail::GlyphTextures glyphs;

  gl::Buffer instanceBuffer = gl::makeBuffer();
  gl::VertexArray unlitArray = gl::makeVertexArray();
  gl::Buffer unlitBuffer = gl::makeBuffer();
  gl::VertexArray uiArray = gl::makeVertexArray();
  gl::Buffer uiBuffer = gl::makeBuffer();
  gl::VertexArray emptyArray = gl::makeVertexArray();  // core profile draws need one bound

  detail::RenderTarget output;  // the full-size frame: the 3D views at full scale, always the UI
  detail::RenderTarget scaled;  // the 3D views below full scale, scaled up into `output`
  // Points at one of the two targets above, inside this same object, so an Impl must stay where it
  // was made.
  detail::RenderTarget* views = &output;  // where this frame's 3D views are drawn

  gl::Texture cloudNoise = makeCloudNoise();

  gl::Framebuffer shadowFrame;
  gl::Texture shadowDepth;
  int shadowSize = 0;
  std::optional<ShadowFiltering> shadowFiltering;  // as the shadow map's texture is set up now

  RenderStats stats;

  // Reused between frames so steady scenes allocate nothing.
  std::vector<size_t> order;
  // Indexed like the DrawList's meshes, as is depths. Entries of instances that were skipped are
  // left over from earlier builds, so read only those named in order.
  std::vector<MeshBatch> keys;  // per mesh instance
  std::vector<float> depths;    // per mesh instance: distance from the view
  std::vector<InstanceData> instances;
  std::vector<MeshBatch> batches;
  std::vector<UnlitVertex> unlitVertices;
  std::vector<UnlitBatch> unlitBatches;
  std::vector<UiVertex> uiVertices;
  std::vector<UiBatch> uiBatches;

  explicit Impl(RendererSettings s);

  void warn(const std::string& key, const std::string& message) {
    // insert reports whether the key was new, so each key is printed once in the life of the
    // renderer.
    if (warned.insert(key).second) std::fprintf(stderr, "torvane render: %s\n", message.c_str());
  }
  detail::Warn warner() {
    // The caches keep this callback and it holds a plain pointer to the Impl, another reason the
    // object must not move.
    return [this](const std::string& key, const std::string& message) { warn(key, message); };
  }

  void ensureShadowMap(int size);
  void setShadowFiltering();
  void setupStreams();

  const GpuMesh& meshFor(const MeshInstance& instance);
  void buildMeshBatches(const std::vector<MeshInstance>& meshes, const View& view, bool transparent,
                        const glm::mat4& cullTo);
  void drawMeshBatches(bool shadowCastersOnly);
  void drawShadowPass(const std::vector<MeshInstance>& meshes, const detail::ShadowFrame& shadow, const View& view);
  void drawSolidMeshes(const DrawList& list, const View& view, const detail::ShadowFrame* shadow);
  void drawTransparentMeshes(const DrawList& list, const View& view);
  void drawSky(const DrawList& list, const View& view);
  void setFog(gl::Program& program, const DrawList& list, const View& view);

  void buildUnlit(const DrawList& list, const View& view);
  void addUnlitQuad(std::array<Vec3, 4> corners, Color colour, UnlitShape shape, GLuint texture, bool additive,
                    bool decal);
  void drawUnlit(const DrawList& list, const View& view);

  void beginViews(const DrawList& list);
  void uploadJoints();
  void renderView(const DrawList& list, const Camera& camera, bool clearFirst);
  void scaleUpViews();
  void buildUi(const std::vector<UiItem>& items);
  void addUiVertices(GLuint texture, const std::optional<Rect>& clip, size_t first);
  void applyClip(const std::optional<Rect>& clip) const;
  void uploadUi();
  void drawUi(const std::vector<UiItem>& items);
  void drawWorldUi(const DrawList& list, const View& view);

  // Only counts; callers issue the GL call themselves. 36 indices drawn for 10 instances add one
  // draw call and 36 / 3 * 10 = 120 triangles.
  void draw(GLenum mode, GLsizei count, int instances = 1) {
    stats.drawCalls += 1;
    if (mode == GL_TRIANGLES) stats.triangles += count / 3 * instances;
  }
};

Renderer::Impl::Impl(RendererSettings s)
    : settings(withDefaults(std::move(s))),
      font(Font::load(settings.fontPath)),
      textures(settings.contentDir, warner()),
      models(settings.contentDir, warner()) {
  // Text layout and measuring dereference the font without a check, so a renderer without one is
  // refused here.
  if (!font) throw std::runtime_error("cannot load the UI font " + settings.fontPath.string());
  for (int kind = 0; kind < kPrimitiveCount; ++kind)
    primitives.push_back(std::make_unique<GpuMesh>(makePrimitive(static_cast<MeshKind>(kind))));
  glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);  // a face is lit by its first vertex (flatLayout)
  setupStreams();
}

void Renderer::Impl::setupStreams() {
  auto attribute = [](GLuint index, GLint components, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  // A vertex array remembers the buffer that was bound when each attribute pointer was set, so the
  // array and then its buffer must be bound before the attribute calls. With a buffer bound, the
  // pointer argument is a byte offset into it.
  glBindVertexArray(unlitArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, unlitBuffer.id());
  attribute(0, 3, sizeof(UnlitVertex), offsetof(UnlitVertex, position));
  attribute(1, 2, sizeof(UnlitVertex), offsetof(UnlitVertex, uv));
  attribute(2, 4, sizeof(UnlitVertex), offsetof(UnlitVertex, colour));
  attribute(3, 1, sizeof(UnlitVertex), offsetof(UnlitVertex, shape));
  glBindVertexArray(uiArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.id());
  attribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  attribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  attribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
  glBindVertexArray(0);
}

// --- Targets -------------------------------------------------------------------------------------

void Renderer::Impl::ensureShadowMap(int size) {
  // At the same size the texture is kept, but the filtering setting may have changed since the
  // last frame.
  if (shadowFrame && size == shadowSize) {
    setShadowFiltering();
    return;
  }
  shadowFrame = gl::makeFramebuffer();
  shadowDepth = gl::makeTexture();
  glBindTexture(GL_TEXTURE_2D, shadowDepth.id());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // In compare mode the sampler returns the result of testing a reference depth against the stored
  // one, not the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // The new texture still has GL's default filters. Forgetting the recorded mode keeps
  // setShadowFiltering from returning early.
  shadowFiltering.reset();
  setShadowFiltering();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame.id());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth.id(), 0);
  // The framebuffer has depth only. Without these two calls, older GL rules treat the absent
  // colour attachment as incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the shadow map cannot be made");
  // Recorded only after the completeness check, so a failed attempt is not mistaken for a map of
  // this size next time.
  shadowSize = size;
}

// Hard shadows compare the nearest texel only; the others let the sampler blend the four nearest.
void Renderer::Impl::setShadowFiltering() {
  if (shadowFiltering == settings.shadowFiltering) return;
  shadowFiltering = settings.shadowFiltering;
  const GLint filter = *shadowFiltering == ShadowFiltering::Hard ? GL_NEAREST : GL_LINEAR;
  glBindTexture(GL_TEXTURE_2D, shadowDepth.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// --- Meshes --------------------------------------------------------------------------------------

const GpuMesh& Renderer::Impl::meshFor(const MeshInstance& instance) {
  // The instance's own data wins over its kind, and a model that cannot be loaded is replaced by
  // the box.
  if (instance.data) return dataMeshes.get(instance.data);
  if (instance.kind == MeshKind::Model) {
    if (const GpuMesh* model = models.get(instance.model)) return *model;
    return *primitives[static_cast<size_t>(MeshKind::Box)];
  }
  return *primitives[static_cast<size_t>(instance.kind)];
}

// Sorts the solid or the see-through instances whose bounds reach into the volume of `cullTo` into
// batches, and uploads them. Solid ones are grouped by what they share; see-through ones are drawn
// one by one from the farthest. Only solid ones cast shadows.
void Renderer::Impl::buildMeshBatches(const std::vector<MeshInstance>& meshes, const View& view, bool transparent,
                                      const glm::mat4& cullTo) {
  // The shadow pass passes the light's matrix, so objects outside the camera's view can still cast
  // into it; the other passes pass the camera's.
  const detail::Frustum frustum(cullTo);
  order.clear();
  keys.resize(meshes.size());
  depths.resize(meshes.size());
  for (size_t i = 0; i < meshes.size(); ++i) {
    const MeshInstance& instance = meshes[i];
    // Fully invisible instances are left out of both kinds of pass.
    if (isTransparent(instance) != transparent || instance.colour.a <= 0) continue;
    const GpuMesh& mesh = meshFor(instance);
    Vec3 centre;
    float radius = 0;
    detail::worldBounds(instance.world, mesh.boundsCentre, mesh.boundsRadius, centre, radius);
    // A posed skin reaches past its rest pose's bounds (an arm raised, a step taken).
    if (!frustum.touchesSphere(centre, mesh.skinned ? radius * 1.5f : radius)) continue;
    // The whole joint range must lie within the frame's matrices, otherwise the instance is drawn
    // unskinned. With 64 matrices, an offset of 40 and 30 joints reach 70, so that instance keeps
    // its rest pose.
    const bool skinned = mesh.skinned && instance.jointCount > 0 &&
                         instance.jointOffset + instance.jointCount <= static_cast<int>(joints->size());
    // A texture that came with the mesh takes precedence over the path named by the instance. A
    // negative determinant means that the world matrix mirrors, which reverses the winding on
    // screen.
    keys[i] = {&mesh, mesh.texture ? mesh.texture.id() : textures.get(instance.texture),
               glm::determinant(glm::mat3(instance.world)) < 0, instance.castsShadows, skinned,
               skinned ? static_cast<float>(instance.jointOffset) : 0.0f};
    // Ground, terrain and large buildings cover what is behind little; drawn after the smaller
    // things in front of them, most of their hidden pixels are never shaded.
    depths[i] = radius > kLargeRadius ? kLargeDepth : 0;
    order.push_back(i);
  }
  auto distance = [&](size_t i) { return glm::length(Vec3(meshes[i].world[3]) - view.position); };
  if (transparent) {
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance(a) > distance(b); });
  } else {
    // Nearest first within a batch, so hidden fragments fail the depth test before shading.
    for (size_t i : order) depths[i] += distance(i);
    // Depth is compared last, so instances that can share a draw call end up next to each other
    // and the nearest leads its group.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const MeshBatch &x = keys[a], &y = keys[b];
      return std::tie(x.mesh, x.texture, x.mirrored, x.castsShadows, x.skinned, depths[a]) <
             std::tie(y.mesh, y.texture, y.mirrored, y.castsShadows, y.skinned, depths[b]);
    });
  }

  instances.clear();
  batches.clear();
  for (size_t i : order) {
    const MeshBatch& key = keys[i];
    // See-through instances each get a batch of their own, because merging could not be allowed to
    // disturb the far-to-near order.
    const bool sameAsLast = !transparent && !batches.empty() && batches.back().mesh == key.mesh &&
                            batches.back().texture == key.texture && batches.back().mirrored == key.mirrored &&
                            batches.back().castsShadows == key.castsShadows && batches.back().skinned == key.skinned;
    if (!sameAsLast) {
      batches.push_back(key);
      // A batch records where its instances start, so the batches can be reordered below without
      // touching the instance data.
      batches.back().first = instances.size();
      batches.back().count = 0;
    }
    batches.back().count += 1;
    instances.push_back({meshes[i].world, meshes[i].colour, key.jointOffset});
  }
  // Solid batches nearest first (by their nearest instance), so what stands in front fills the
  // depth buffer before what it hides is shaded: less overdraw. The see-through ones stay far first.
  if (!transparent) {
    std::stable_sort(batches.begin(), batches.end(), [&](const MeshBatch& a, const MeshBatch& b) {
      // instances was filled in the sequence of order, so a batch's first also finds its leading,
      // nearest instance there.
      return depths[order[a.first]] < depths[order[b.first]];
    });
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.id());
  // Replaces the whole contents of the one instance buffer, so batches from an earlier build
  // cannot be drawn after this.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)), instances.data(),
               GL_STREAM_DRAW);
}

void Renderer::Impl::drawMeshBatches(bool shadowCastersOnly) {
  for (const MeshBatch& batch : batches) {
    if (shadowCastersOnly && !batch.castsShadows) continue;
    if (!shadowCastersOnly) {
      // Binds to the active texture unit, which must therefore be unit 0 when this is called.
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      meshProgram.set("u_textured", batch.texture != textures.white() ? 1 : 0);
    }
    // Seen from the front, faces are clockwise on screen (the world and its views are left-handed);
    // a mirroring matrix turns that over.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    // Both programs are left with u_skinned at 0 between batches. The callers set that starting
    // value, and a skinned batch switches it on only for its own draw.
    gl::Program& program = shadowCastersOnly ? shadowProgram : meshProgram;
    if (batch.skinned) program.set("u_skinned", 1);
    // Starting the instance attributes at the batch's first entry lets the draw itself count its
    // instances from zero.
    batch.mesh->bindInstances(instanceBuffer.id(), batch.first);
    glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    draw(GL_TRIANGLES, batch.mesh->indexCount, static_cast<int>(batch.count));
    if (batch.skinned) program.set("u_skinned", 0);
  }
}

void Renderer::Impl::drawShadowPass(const std::vector<MeshInstance>& meshes, const detail::ShadowFrame& shadow,
                                    const View& view) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFrame.id());
  glViewport(0, 0, shadowSize, shadowSize);
  // Clearing obeys the scissor box and the depth mask, so both are reset before glClear; a
  // leftover clip would leave part of the old map standing.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Only faces turned to the light cast: half the work, and a plane casts from its lit side.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, more on slanted faces, so lit surfaces
  // do not shadow themselves in stripes.
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram.use();
  shadowProgram.set("u_lightViewProjection", shadow.lightViewProjection);
  shadowProgram.set("u_skinned", 0);
  shadowProgram.set("u_jointMatrices", kJointUnit);
  // Culled by the light's volume, though still sorted by distance from the camera.
  buildMeshBatches(meshes, view, false, shadow.lightViewProjection);
  drawMeshBatches(true);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, views->id());
}

void Renderer::Impl::setFog(gl::Program& program, const DrawList& list, const View& view) {
  program.set("u_fogOn", list.fog.enabled ? 1 : 0);
  program.set("u_fogColour", rgb(list.fog.colour));
  program.set("u_fogStart", list.fog.start);
  program.set("u_fogEnd", list.fog.end);
  // Set even when fog is off; this is the only place that gives either program the camera
  // position.
  program.set("u_cameraPosition", view.position);
}

void Renderer::Impl::drawSolidMeshes(const DrawList& list, const View& view, const detail::ShadowFrame* shadow) {
  meshProgram.use();
  meshProgram.set("u_viewProjection", view.viewProjection);
  meshProgram.set("u_lightDirection", lightDirection(list.light));
  meshProgram.set("u_lightColour", lightColour(list.light));
  meshProgram.set("u_ambient", rgb(list.ambient));
  // The sampler uniforms hold unit numbers, not textures: the mesh's texture on 0, the shadow map
  // on 1 and the joints on 2.
  meshProgram.set("u_texture", 0);
  meshProgram.set("u_shadowMap", 1);
  meshProgram.set("u_shadowsOn", shadow ? 1 : 0);
  meshProgram.set("u_skinned", 0);
  meshProgram.set("u_jointMatrices", kJointUnit);
  meshProgram.set("u_shadowStrength", std::clamp(list.light.shadowStrength, 0.0f, 1.0f));
  if (shadow) {
    meshProgram.set("u_lightViewProjection", shadow->lightViewProjection);
    meshProgram.set("u_shadowTexelWorld", shadow->texelWorldSize);
    meshProgram.set("u_shadowSmooth", settings.shadowFiltering == ShadowFiltering::Smooth ? 1 : 0);
    // The width of one shadow texel in texture coordinates: 1 / 2048 for a map of 2048.
    meshProgram.set("u_shadowTexelUv", 1.0f / static_cast<float>(shadowSize));
    // The shadow map goes on unit 1, and unit 0 is made active again because drawMeshBatches binds
    // mesh textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowDepth.id());
    glActiveTexture(GL_TEXTURE0);
  }
  setFog(meshProgram, list, view);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  // Built again after the shadow pass: that build was culled to the light's volume, and it left
  // its batches in the same vectors.
  buildMeshBatches(list.meshes, view, false, view.viewProjection);
  drawMeshBatches(false);
}

void Renderer::Impl::drawTransparentMeshes(const DrawList& list, const View& view) {
  // Runs before any state is changed, so a view without see-through meshes returns with GL as it
  // was.
  buildMeshBatches(list.meshes, view, true, view.viewProjection);
  if (batches.empty()) return;
  meshProgram.use();  // uniforms are still those of this view's solid pass
  // See-through surfaces are tested against the solid ones but write no depth, so they cannot hide
  // one another; the far-first order does the layering.
  glDepthMask(GL_FALSE);
  enableBlending(false);
  // The sky, unlit and world UI passes switch culling off, so it has to come back on here.
  glEnable(GL_CULL_FACE);
  drawMeshBatches(false);
  glDepthMask(GL_TRUE);
}

void Renderer::Impl::drawSky(const DrawList& list, const View& view) {
  // In solid colour mode the clear has already painted the background.
  if (list.sky.mode != SkyMode::Gradient) return;
  skyProgram.use();
  skyProgram.set("u_cameraBasis", glm::mat3(view.right, view.up, view.forward));
  // Half the extent of the view at distance 1, across and up. A vertical field of view of 60
  // degrees at 16:9 gives about 1.026 and 0.577.
  skyProgram.set("u_tanHalfFov", glm::vec2(view.tanHalfFovY * view.aspect, view.tanHalfFovY));
  skyProgram.set("u_zenith", rgb(list.sky.zenith));
  skyProgram.set("u_horizon", rgb(list.sky.horizon));
  skyProgram.set("u_ground", rgb(list.sky.ground));
  skyProgram.set("u_clouds", std::clamp(list.sky.clouds, 0.0f, 1.0f));
  skyProgram.set("u_cloudNoise", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cloudNoise.id());
  const float turn = glm::radians(list.sky.rotationDegrees);
  skyProgram.set("u_rotation", glm::vec2(std::cos(turn), std::sin(turn)));
  skyProgram.set("u_sunOn", list.sky.sunDisc ? 1 : 0);
  // The light's direction is the way its rays travel, so the sun stands the opposite way.
  skyProgram.set("u_sunDirection", -lightDirection(list.light));
  skyProgram.set("u_grid", glm::ivec2(shaders::kSkyColumns, shaders::kSkyRows));
  // Lifts the disc above the light's own colour and caps it at white: a channel of 0.5 becomes
  // 0.75.
  skyProgram.set("u_sunColour", glm::min(lightColour(list.light) * 1.1f + 0.2f, glm::vec3(1.0f)));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);  // only where the far depth is still clear
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyArray.id());
  // Two triangles, so six vertices, for each cell of the sky's grid. No vertex buffer feeds them.
  const GLsizei vertices = shaders::kSkyColumns * shaders::kSkyRows * 6;
  glDrawArrays(GL_TRIANGLES, 0, vertices);
  draw(GL_TRIANGLES, vertices);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// --- Lines, particles, decals --------------------------------------------------------------------

void Renderer::Impl::addUnlitQuad(std::array<Vec3, 4> corners, Color colour, UnlitShape shape, GLuint texture,
                                  bool additive, bool decal) {
  // Only the latest batch may be extended. Joining an earlier one would draw the quad before
  // others it should be blended over.
  const bool sameAsLast = !unlitBatches.empty() && unlitBatches.back().texture == texture &&
                          unlitBatches.back().additive == additive && unlitBatches.back().decal == decal;
  if (!sameAsLast) unlitBatches.push_back({texture, additive, decal, unlitVertices.size(), 0});
  const std::array<Vec2, 4> uvs{Vec2(0, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0)};
  const float s = static_cast<float>(shape);
  // Two triangles share the diagonal from corner 0 to corner 2, so corners must be passed in order
  // round the quad, starting at the texture's lower left.
  const std::array<int, 6> corner{0, 1, 2, 0, 2, 3};
  for (int k : corner) unlitVertices.push_back({corners[k], uvs[k], colour, s});
  unlitBatches.back().count += 6;
}

void Renderer::Impl::buildUnlit(const DrawList& list, const View& view) {
  unlitVertices.clear();
  unlitBatches.clear();
  const Vec3 toLight = -lightDirection(list.light);
  for (const Decal& decal : list.decals) {
    const Vec3 n = glm::length(decal.normal) > 1e-6f ? glm::normalize(decal.normal) : Vec3(0, 1, 0);
    // The cross product vanishes if the helper axis is parallel to the normal, so a decal on a
    // nearly level floor or ceiling uses X instead of Y.
    const Vec3 t = glm::normalize(glm::cross(n, std::abs(n.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    const Vec3 b = glm::cross(n, t);
    // Raised a little off the surface, which together with the polygon offset in drawUnlit keeps
    // the two from flickering through each other.
    const Vec3 c = decal.position + n * 0.002f;
    const float h = decal.size * 0.5f;
    // Lit like the surface it lies on (without its shadow), so marks do not glow in the dark.
    const Vec3 light = rgb(list.ambient) + lightColour(list.light) * std::max(glm::dot(n, toLight), 0.0f);
    const Color colour{decal.colour.r * light.x, decal.colour.g * light.y, decal.colour.b * light.z,
                       decal.colour.a * std::clamp(decal.alpha, 0.0f, 1.0f)};
    const GLuint texture = decal.texture.empty() ? 0 : textures.get(decal.texture);
    addUnlitQuad({c - t * h - b * h, c + t * h - b * h, c + t * h + b * h, c - t * h + b * h}, colour,
                 UnlitShape::CrispDisc, texture, false, true);
  }
  for (const Line& line : list.lines) {
    const Vec3 along = line.to - line.from;
    const Vec3 toCamera = view.position - (line.from + line.to) * 0.5f;
    // At right angles to both the line and the direction to the camera, so the flat ribbon shows
    // its full width. For a line pointing at the camera, or one of no length, the cross product
    // vanishes and the view's up axis stands in.
    Vec3 side = glm::cross(along, toCamera);
    side = glm::length(side) > 1e-6f ? glm::normalize(side) : view.up;
    side *= line.width * 0.5f;
    addUnlitQuad({line.from - side, line.to - side, line.to + side, line.from + side}, line.colour, UnlitShape::Solid, 0,
                 false, false);
  }
  // Particles: blended ones from the farthest, then the glowing ones (order does not matter there).
  order.resize(list.particles.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Depth along the view direction rather than true distance, which fits quads that all stand
  // parallel to the screen.
  auto distance = [&](size_t i) { return glm::dot(list.particles[i].position - view.position, view.forward); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const bool additiveA = list.particles[a].additive, additiveB = list.particles[b].additive;
    // When just one of the two is additive, the blended one goes first. Keeping the kinds apart
    // also lets each merge into a single batch.
    if (additiveA != additiveB) return additiveB;
    return distance(a) > distance(b);
  });
  for (size_t i : order) {
    const Particle& p = list.particles[i];
    const Vec3 r = view.right * (p.size * 0.5f);
    const Vec3 u = view.up * (p.size * 0.5f);
    addUnlitQuad({p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u}, p.colour,
                 UnlitShape::SoftDisc, 0, p.additive, false);
  }
}

void Renderer::Impl::drawUnlit(const DrawList& list, const View& view) {
  buildUnlit(list, view);
  if (unlitVertices.empty()) return;
  unlitProgram.use();
  unlitProgram.set("u_viewProjection", view.viewProjection);
  unlitProgram.set("u_texture", 0);
  setFog(unlitProgram, list, view);
  glBindVertexArray(unlitArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, unlitBuffer.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unlitVertices.size() * sizeof(UnlitVertex)),
               unlitVertices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Depth is tested but not written, so particles and lines disappear behind solid meshes without
  // cutting holes in each other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const UnlitBatch& batch : unlitBatches) {
    enableBlending(batch.additive);
    if (batch.decal) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative values pull the fragments towards the camera, the reverse of the offset used for
      // the shadow map.
      glPolygonOffset(-1.0f, -2.0f);
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
    unlitProgram.set("u_textured", batch.texture ? 1 : 0);
    // An untextured batch still binds the white texture, so nothing from the batch before stays on
    // the unit.
    glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture : textures.white());
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    draw(GL_TRIANGLES, static_cast<GLsizei>(batch.count));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// --- Views ---------------------------------------------------------------------------------------

void Renderer::Impl::renderView(const DrawList& list, const Camera& camera, bool clearFirst) {
  // Measured against the target the views are drawn into, which is smaller than the frame when the
  // render scale is below 1.
  const View view = detail::makeView(camera, views->width, views->height);
  if (view.pixels.width <= 0 || view.pixels.height <= 0) return;

  std::optional<detail::ShadowFrame> shadow;
  // Shadows need the renderer's setting, the light's own flag and a map size above zero; sizes
  // below 16 are then raised to 16.
  if (settings.shadows && list.light.shadows && settings.shadowMapSize > 0) {
    ensureShadowMap(std::max(settings.shadowMapSize, 16));
    // Must follow ensureShadowMap, which settles shadowSize. The fit depends on the camera, so the
    // map is drawn afresh for each view.
    shadow = detail::fitShadow(view, lightDirection(list.light), settings.shadowDistance, shadowSize);
    drawShadowPass(list.meshes, *shadow, view);
  }

  // Making or drawing the shadow map changes both the framebuffer and the viewport, so they are
  // set after it and not before.
  glBindFramebuffer(GL_FRAMEBUFFER, views->id());
  glViewport(view.pixels.x, view.pixels.y, view.pixels.width, view.pixels.height);
  if (clearFirst) {
    // glClear ignores the viewport but obeys the scissor box, which confines the clear to the
    // inset's rectangle and spares the main view around it.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.pixels.x, view.pixels.y, view.pixels.width, view.pixels.height);
    const Color clear = background(list.sky);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  glActiveTexture(GL_TEXTURE0);
  // Solid meshes come first to fill the depth buffer. The sky then shades only the pixels they
  // left, and the blended passes follow, as they need the finished background beneath them.
  drawSolidMeshes(list, view, shadow ? &*shadow : nullptr);
  drawSky(list, view);
  drawUnlit(list, view);
  drawWorldUi(list, view);
  drawTransparentMeshes(list, view);
}

// The frame's joint matrices into the joint texture, bound for the skinning shader.
void Renderer::Impl::uploadJoints() {
  if (joints->empty()) return;
  glBindBuffer(GL_TEXTURE_BUFFER, jointBuffer.id());
  // Each matrix takes four RGBA32F texels, one per column, so joint n starts at texel 4n.
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(joints->size() * sizeof(Mat4)), joints->data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0 + kJointUnit);
  glBindTexture(GL_TEXTURE_BUFFER, jointTexture.id());
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, jointBuffer.id());
  // The joint texture stays bound on its own unit for the whole frame, while later code expects
  // unit 0 to be active.
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_TEXTURE_BUFFER, 0);
}

// Clears the views' target for the frame. Under a gradient sky the colour needs no clearing: the sky
// fills every pixel that geometry leaves, so only depth is cleared (one full-screen pass fewer).
void Renderer::Impl::beginViews(const DrawList& list) {
  glBindFramebuffer(GL_FRAMEBUFFER, views->id());
  glViewport(0, 0, views->width, views->height);
  glDisable(GL_SCISSOR_TEST);
  // Clears obey the colour and depth masks as well as the scissor box, so all of them are reset
  // here, whatever other drawing did between frames.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  const bool skyCoversBackground =
      list.sky.mode == SkyMode::Gradient && !list.inset && list.camera.viewport == Rect{0, 0, 1, 1};
  if (skyCoversBackground) {
    glClear(GL_DEPTH_BUFFER_BIT);
    return;
  }
  const Color clear = background(list.sky);
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Stretches the smaller views' target over the full-size frame (filtered), which the UI is then
// drawn on at full resolution.
// A triangle over the frame rather than a framebuffer blit: the software rasteriser blits a scaled
// rectangle several times slower than it draws one textured triangle.
void Renderer::Impl::scaleUpViews() {
  glBindFramebuffer(GL_FRAMEBUFFER, output.id());
  glViewport(0, 0, output.width, output.height);
  // Only colour is replaced. The output's depth was not cleared for this frame, which does no harm
  // because the screen UI is drawn without a depth test.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  copyProgram.use();
  copyProgram.set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scaled.colour.id());
  // Set on each call, because the setting can change between frames while the texture is kept.
  const GLint filter = settings.smoothScaling ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glBindVertexArray(emptyArray.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  draw(GL_TRIANGLES, 3);
}

// --- UI ------------------------------------------------------------------------------------------

void Renderer::Impl::addUiVertices(GLuint texture, const std::optional<Rect>& clip, size_t first) {
  // The caller notes first before it appends an item's vertices, so whatever lies beyond it
  // belongs to that item. Text without glyphs adds nothing and makes no batch.
  const size_t count = uiVertices.size() - first;
  if (count == 0) return;
  // Joins only with the latest batch, so items are still painted in list order and later ones
  // cover earlier ones.
  if (!uiBatches.empty() && uiBatches.back().texture == texture && uiBatches.back().clip == clip) {
    uiBatches.back().count += count;
  } else {
    uiBatches.push_back({texture, clip, first, count});
  }
}

void Renderer::Impl::applyClip(const std::optional<Rect>& clip) const {
  if (!clip) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Whole pixels the clip covers, in GL's bottom-up terms.
  const int left = static_cast<int>(std::floor(clip->x));
  // Rounds outwards to whole pixels. In a frame 720 high, a clip with y 10.5 and height 20 covers
  // rows 10 to 31, which GL takes as y = 720 - 31 = 689 and height 21.
  const int top = static_cast<int>(std::floor(clip->y));
  const int right = static_cast<int>(std::ceil(clip->x + clip->width));
  const int bottom = static_cast<int>(std::ceil(clip->y + clip->height));
  glEnable(GL_SCISSOR_TEST);
  // GL rejects a negative size, so an inverted clip becomes an empty one that hides the item.
  glScissor(left, output.height - bottom, std::max(right - left, 0), std::max(bottom - top, 0));
}

void Renderer::Impl::buildUi(const std::vector<UiItem>& items) {
  uiVertices.clear();
  uiBatches.clear();
  for (const UiItem& item : items) {
    const size_t first = uiVertices.size();
    if (const auto* rect = std::get_if<UiRect>(&item)) {
      if (rect->colour.a <= 0) continue;
      detail::appendUiRect(uiVertices, *rect);
      addUiVertices(textures.get(rect->texture), rect->clip, first);
    } else if (const auto* text = std::get_if<UiText>(&item)) {
      // The layout decides the glyph size to draw from, and that picks the atlas. Texts that share
      // an atlas and clip can then share a batch.
      const TextLayout layout = layoutText(*font, *text);
      for (const PlacedGlyph& glyph : layout.glyphs) detail::appendQuad(uiVertices, glyph.screen, glyph.uv, glyph.colour);
      addUiVertices(glyphs.get(font->atlas(static_cast<float>(layout.atlasPixelSize))), text->clip, first);
    }
  }
}

void Renderer::Impl::uploadUi() {
  glActiveTexture(GL_TEXTURE0);
  // Leaves the UI vertex array bound, which the draw calls after it in drawUi and drawWorldUi rely
  // on.
  glBindVertexArray(uiArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)), uiVertices.data(),
               GL_STREAM_DRAW);
}

void Renderer::Impl::drawUi(const std::vector<UiItem>& items) {
  buildUi(items);
  if (uiVertices.empty()) return;
  // No framebuffer is bound here. The output is already bound, by scaleUpViews or, at full scale,
  // by the views themselves.
  glViewport(0, 0, output.width, output.height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  enableBlending(false);
  uiProgram.use();
  uiProgram.set("u_screenSize", glm::vec2(output.width, output.height));
  uiProgram.set("u_texture", 0);
  uploadUi();
  for (const UiBatch& batch : uiBatches) {
    applyClip(batch.clip);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    uiProgram.set("u_textured", batch.texture != textures.white() ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    draw(GL_TRIANGLES, static_cast<GLsizei>(batch.count));
  }
  // A clip left on would also limit whatever is cleared or drawn next.
  glDisable(GL_SCISSOR_TEST);
}

// --- World-space UI ------------------------------------------------------------------------------

// Each canvas's items are built like screen UI, in its own units, and drawn through its placement:
// tested against the scene's depth (walls hide them) but leaving it as it is.
void Renderer::Impl::drawWorldUi(const DrawList& list, const View& view) {
  if (list.worldUi.empty()) return;
  worldUiProgram.use();
  worldUiProgram.set("u_texture", 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  enableBlending(false);
  for (const WorldUi& canvas : list.worldUi) {
    // Refills the same vectors and buffer for each canvas, so a canvas has to be uploaded and
    // drawn before the next one is built.
    buildUi(canvas.items);
    if (uiVertices.empty()) continue;
    worldUiProgram.set("u_transform", view.viewProjection * canvas.world);
    uploadUi();
    for (const UiBatch& batch : uiBatches) {
      glBindTexture(GL_TEXTURE_2D, batch.texture);
      worldUiProgram.set("u_textured", batch.texture != textures.white() ? 1 : 0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
      draw(GL_TRIANGLES, static_cast<GLsizei>(batch.count));
    }
  }
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

// --- Renderer ------------------------------------------------------------------------------------

Renderer::Renderer(RendererSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
// Defined here because destroying the unique_ptr needs the full definition of Impl, which only
// this source has.
Renderer::~Renderer() = default;

void Renderer::render(const DrawList& list, int width, int height) {
  // An empty size leaves everything alone, so the previous frame and its statistics remain
  // available.
  if (width <= 0 || height <= 0) return;
  Impl& r = *impl_;
  r.stats = {};
  if (r.settings.drawToWindow) {
    r.output.useWindow(width, height);
  } else {
    r.output.ensure(width, height);
  }
  int sceneWidth = width, sceneHeight = height;
  detail::scaledSize(width, height, r.settings.renderScale, sceneWidth, sceneHeight);
  // At full scale the sizes are equal, and the views go straight into the output without the extra
  // copy.
  const bool scaledDown = sceneWidth < width || sceneHeight < height;
  if (scaledDown) r.scaled.ensure(sceneWidth, sceneHeight);
  r.views = scaledDown ? &r.scaled : &r.output;
  r.stats.sceneWidth = r.views->width;
  r.stats.sceneHeight = r.views->height;

  // Must be set before any view is drawn, because uploadJoints and buildMeshBatches both read
  // through it.
  r.joints = &list.joints;
  r.uploadJoints();
  r.beginViews(list);
  r.renderView(list, list.camera, false);
  if (list.inset) r.renderView(list, *list.inset, true);
  if (scaledDown) r.scaleUpViews();
  r.drawUi(list.ui);
  // Comes after the last draw, because the batches hold plain pointers to uploads that this may
  // drop.
  r.dataMeshes.endFrame();

  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Leaves the finished frame bound at full size, so the caller can draw on top of it.
  glBindFramebuffer(GL_FRAMEBUFFER, r.output.id());
  glViewport(0, 0, width, height);
}

void Renderer::present(int windowWidth, int windowHeight) const {
  const Impl& r = *impl_;
  // There is nothing to copy before the first frame, nor when the frame was drawn into the
  // window's back buffer directly.
  if (!r.output || r.output.window || windowWidth <= 0 || windowHeight <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.output.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool sameSize = windowWidth == r.output.width && windowHeight == r.output.height;
  // At equal size each pixel is copied exactly; otherwise the picture is stretched to the window
  // with filtering, without keeping its proportions.
  glBlitFramebuffer(0, 0, r.output.width, r.output.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::captureFrame() const {
  const Impl& r = *impl_;
  Image image;
  // Before the first frame the image comes back empty, which saveScreenshot reports as failure.
  if (!r.output) return image;
  image.width = r.output.width;
  image.height = r.output.height;
  image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
  // Only the read binding is changed, and it is put back below, so a capture does not disturb
  // where drawing goes.
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, r.output.id());
  // When drawing to the window, the frame exists only in the back buffer, so capture it before the
  // buffers are swapped; its contents are undefined afterwards.
  if (r.output.window) glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL reads bottom row first; images here are top row first.
  const size_t stride = static_cast<size_t>(image.width) * 4;
  // Swaps rows from both ends towards the middle. With a height of 5, rows 0 and 4 and then 1 and
  // 3 change places, and row 2 stays.
  for (int y = 0; y < image.height / 2; ++y) {
    std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(y * stride),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride),
                     image.rgba.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y) * stride));
  }
  return image;
}

bool Renderer::saveScreenshot(const std::filesystem::path& path) const {
  const Image image = captureFrame();
  if (image.rgba.empty()) return false;
  return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

Vec2 Renderer::measureText(std::string_view markup, float fontSize, float wrapWidth) const {
  // The namespace is needed because the member's own name hides the free function here.
  return render::measureText(*impl_->font, markup, fontSize, wrapWidth);
}

Font& Renderer::font() const { return *impl_->font; }
// Changes take effect at the next render, except for the content directory and font path, which
// are read only during construction.
RendererSettings& Renderer::settings() { return impl_->settings; }
RenderStats Renderer::lastFrameStats() const { return impl_->stats; }

}  // namespace render
