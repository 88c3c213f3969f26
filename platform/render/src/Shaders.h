#pragma once
// The renderer's GLSL programs. The look: flat-shaded faces (normals from screen derivatives, so any
// mesh comes out faceted), lambert plus ambient, an optional shadow map, linear fog, gradient sky.
#include <string>

namespace render::shaders {

inline constexpr const char* kVersion = "#version 330 core\n";

// Shared by everything drawn in the world: linear fog by distance from the camera.
inline constexpr const char* kFog = R"(
uniform bool u_fogOn;
uniform vec3 u_fogColour;
uniform float u_fogStart;
uniform float u_fogEnd;
uniform vec3 u_cameraPosition;
vec3 applyFog(vec3 colour, vec3 worldPosition) {
  if (!u_fogOn) return colour;
  float distance = length(worldPosition - u_cameraPosition);
  float clear = clamp((u_fogEnd - distance) / max(u_fogEnd - u_fogStart, 1e-4), 0.0, 1.0);
  return mix(u_fogColour, colour, clear);
}
)";

// Skinned meshes: each vertex follows up to four joints of its instance, weighted. The frame's joint
// matrices lie in one texture (four texels a matrix), and each instance says where its own start, so
// every copy of a skinned mesh is drawn in one instanced call.
inline constexpr const char* kSkinning = R"(
layout(location = 9) in vec4 a_joints;
layout(location = 10) in vec4 a_weights;
layout(location = 11) in float i_jointOffset;
uniform bool u_skinned;
uniform samplerBuffer u_jointMatrices;
mat4 joint(float index) {
  int base = (int(i_jointOffset) + int(index)) * 4;
  return mat4(texelFetch(u_jointMatrices, base), texelFetch(u_jointMatrices, base + 1),
              texelFetch(u_jointMatrices, base + 2), texelFetch(u_jointMatrices, base + 3));
}
mat4 skinMatrix() {
  if (!u_skinned) return mat4(1.0);
  mat4 first = joint(a_joints.x);
  // Low-poly parts mostly follow one joint: one matrix, not four weighted.
  if (a_weights.x > 0.999) return first;
  return a_weights.x * first + a_weights.y * joint(a_joints.y) + a_weights.z * joint(a_joints.z) +
         a_weights.w * joint(a_joints.w);
}
)";

// The light is worked out per vertex from the face normal every vertex carries (so the whole face
// gets one value: the flat look), and where the vertex falls in the shadow map (exact between
// vertices, the light's projection being orthographic). Pixels only look the shadow up and fog.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in mat4 i_world;
layout(location = 7) in vec4 i_colour;
layout(location = 8) in vec3 a_normal;
uniform mat4 u_viewProjection;
uniform vec3 u_cameraPosition;
uniform vec3 u_lightDirection;
uniform bool u_shadowsOn;
uniform mat4 u_lightViewProjection;
uniform float u_shadowTexelWorld;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_shadowCoords;
flat out float v_facing;
void main() {
  mat4 model = i_world * skinMatrix();
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The cofactor matrix carries normals through any scale; turned to the viewer like a face.
  vec3 normal = normalize(mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1])) * a_normal);
  if (dot(normal, u_cameraPosition - world.xyz) < 0.0) normal = -normal;
  v_facing = max(dot(normal, -u_lightDirection), 0.0);
  v_shadowCoords = vec3(0.5);
  if (u_shadowsOn) {
    // Sampling a little off the surface keeps faces from shadowing themselves.
    vec4 light = u_lightViewProjection * vec4(world.xyz + normal * u_shadowTexelWorld * 1.5, 1.0);
    v_shadowCoords = light.xyz / light.w * 0.5 + 0.5;
  }
  v_world = world.xyz;
  v_uv = a_uv;
  v_colour = a_colour * i_colour;
  gl_Position = u_viewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_shadowCoords;
flat in float v_facing;
uniform sampler2D u_texture;
uniform bool u_textured;
uniform sampler2DShadow u_shadowMap;
uniform bool u_shadowsOn;
uniform bool u_shadowSmooth;
uniform float u_shadowTexelUv;
uniform float u_shadowStrength;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
out vec4 o_colour;

float sunlight() {
  if (!u_shadowsOn) return 1.0;
  vec3 coords = v_shadowCoords;
  if (any(lessThan(coords, vec3(0.0))) || any(greaterThan(coords, vec3(1.0)))) return 1.0;
  // One tap: the comparison sampler blends the four nearest texels (or takes the nearest one when
  // the map is filtered as hard). Smooth adds three more taps half a texel apart.
  float depth = coords.z - 0.0008;
  float lit = texture(u_shadowMap, vec3(coords.xy, depth));
  if (u_shadowSmooth) {
    float h = u_shadowTexelUv * 0.5;
    lit = 0.25 * (texture(u_shadowMap, vec3(coords.xy + vec2(-h, -h), depth)) +
                  texture(u_shadowMap, vec3(coords.xy + vec2(h, -h), depth)) +
                  texture(u_shadowMap, vec3(coords.xy + vec2(-h, h), depth)) +
                  texture(u_shadowMap, vec3(coords.xy + vec2(h, h), depth)));
  }
  return mix(1.0, lit, u_shadowStrength);
}

void main() {
  vec4 albedo = v_colour;
  if (u_textured) albedo *= texture(u_texture, v_uv);
  float light = v_facing > 0.0 ? v_facing * sunlight() : 0.0;
  vec3 lit = albedo.rgb * (u_ambient + u_lightColour * light);
  o_colour = vec4(applyFog(lit, v_world), albedo.a);
}
)";

inline constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in mat4 i_world;
uniform mat4 u_lightViewProjection;
void main() { gl_Position = u_lightViewProjection * i_world * skinMatrix() * vec4(a_position, 1.0); }
)";

inline constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A triangle over the whole view, pushed to the far depth so it only fills what geometry left.
// The sky is drawn as a grid over the view (kSkyColumns × kSkyRows cells, pushed to the far depth so
// it only fills what geometry left). Its gradient, where the cloud plane lies and how far the sun is
// are worked out at the grid's corners; pixels only look the clouds up and mix.
inline constexpr int kSkyColumns = 32;
inline constexpr int kSkyRows = 18;

inline constexpr const char* kSkyVertex = R"(
uniform mat3 u_cameraBasis;  // right, up, forward
uniform vec2 u_tanHalfFov;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec2 u_rotation;     // cosine and sine of the turn about the vertical axis
uniform vec3 u_sunDirection;
uniform ivec2 u_grid;        // columns, rows
out vec3 v_colour;
out vec2 v_cloudUv;
out float v_cloudFade;
out float v_sun;
void main() {
  // Six vertices a cell: two triangles.
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID % 6;
  ivec2 offsets[6] = ivec2[6](ivec2(0, 0), ivec2(1, 0), ivec2(1, 1), ivec2(0, 0), ivec2(1, 1), ivec2(0, 1));
  ivec2 at = ivec2(cell % u_grid.x, cell / u_grid.x) + offsets[corner];
  vec2 p = vec2(at) / vec2(u_grid) * 2.0 - 1.0;
  vec3 dir = normalize(u_cameraBasis * vec3(p * u_tanHalfFov, 1.0));
  float height = dir.y;
  v_colour = height >= 0.0 ? mix(u_horizon, u_zenith, sqrt(height))
                           : mix(u_horizon, u_ground, sqrt(min(-height * 6.0, 1.0)));
  // Clouds lie on a plane overhead; the small offset keeps the horizon from stretching to infinity.
  vec2 plane = dir.xz / (max(height, 0.0) + 0.12);
  v_cloudUv = vec2(u_rotation.x * plane.x + u_rotation.y * plane.y, -u_rotation.y * plane.x + u_rotation.x * plane.y) * 0.11;
  v_cloudFade = smoothstep(0.0, 0.18, height);
  v_sun = dot(dir, u_sunDirection);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 v_colour;
in vec2 v_cloudUv;
in float v_cloudFade;
in float v_sun;
uniform float u_clouds;
uniform sampler2D u_cloudNoise;  // tiling fractal noise, baked once
uniform bool u_sunOn;
uniform vec3 u_sunColour;
out vec4 o_colour;

void main() {
  vec3 colour = v_colour;
  if (u_clouds > 0.0 && v_cloudFade > 0.0) {
    float threshold = 1.0 - u_clouds;
    float cover = smoothstep(threshold, threshold + 0.08, texture(u_cloudNoise, v_cloudUv).r) * v_cloudFade;
    colour = mix(colour, vec3(0.96, 0.97, 0.99), cover * 0.9);
  }
  if (u_sunOn) colour = mix(colour, u_sunColour, smoothstep(0.9975, 0.9985, v_sun));
  o_colour = vec4(colour, 1.0);
}
)";

// Lines, particles and decals: unlit quads in world space. `a_shape` 0 is a solid quad, 1 a soft
// disc (particles), 2 a crisp disc (decals); textured quads use the texture instead of a disc.
inline constexpr const char* kUnlitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in float a_shape;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_colour;
flat out int v_shape;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_colour = a_colour;
  v_shape = int(a_shape + 0.5);
  gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kUnlitFragment = R"(
in vec3 v_world;
in vec2 v_uv;
in vec4 v_colour;
flat in int v_shape;
uniform sampler2D u_texture;
uniform bool u_textured;
out vec4 o_colour;
void main() {
  vec4 colour = v_colour;
  float radius = length(v_uv * 2.0 - 1.0);
  if (u_textured) colour *= texture(u_texture, v_uv);
  else if (v_shape == 1) colour.a *= 1.0 - smoothstep(0.55, 1.0, radius);
  else if (v_shape == 2) colour.a *= 1.0 - smoothstep(0.88, 1.0, radius);
  if (colour.a < 0.004) discard;
  o_colour = vec4(applyFog(colour.rgb, v_world), colour.a);
}
)";

// The 3D views drawn below full scale, stretched over the frame (filtered).
inline constexpr const char* kCopyVertex = R"(
out vec2 v_uv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  v_uv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCopyFragment = R"(
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() { o_colour = vec4(texture(u_texture, v_uv).rgb, 1.0); }
)";

// UI: pixel positions, top-left origin.
// What every UI vertex carries, on the screen and on canvases in the world.
inline constexpr const char* kUiAttributes = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
)";

inline constexpr const char* kUiVertex = R"(
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

// UI items of a canvas in the world: canvas units through the canvas's placement and the view.
inline constexpr const char* kWorldUiVertex = R"(
uniform mat4 u_transform;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_transform * vec4(a_position, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform bool u_textured;  // plain panels skip the texture
out vec4 o_colour;
void main() { o_colour = u_textured ? v_colour * texture(u_texture, v_uv) : v_colour; }
)";

inline std::string source(std::initializer_list<const char*> parts) {
  std::string text = kVersion;
  for (const char* part : parts) text += part;
  return text;
}

}  // namespace render::shaders
