#pragma once
// One frame's worth of things to draw, as plain data. The engine side walks its scene and fills a
// DrawList every frame; the renderer only reads it. Nothing here names SDL or OpenGL.
//
// World space is the engine's: Y up, +Z forward, +X right (left-handed). Screen space (UI rects) is
// in drawable pixels with the origin at the top-left corner and Y pointing down.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace render {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear 0..1 colour; written to the screen as is (no gamma conversion), so flat colours read as set.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// --- Environment ---------------------------------------------------------------------------------

enum class SkyMode { SolidColour, Gradient };

struct Sky {
  SkyMode mode = SkyMode::Gradient;
  Color clearColour{0.45f, 0.62f, 0.85f, 1};  // the whole background when mode is SolidColour
  Color zenith{0.24f, 0.45f, 0.80f, 1};
  Color horizon{0.74f, 0.84f, 0.93f, 1};
  Color ground{0.40f, 0.38f, 0.35f, 1};  // below the horizon
  float clouds = 0.45f;                  // 0 clear sky .. 1 overcast
  float rotationDegrees = 0;             // turns the sky (its clouds) about the vertical axis
  bool sunDisc = true;                   // a disc where the directional light comes from
};

// Linear fog by distance from the camera: none before `start`, full `colour` from `end` on.
struct Fog {
  bool enabled = false;
  Color colour{0.7f, 0.78f, 0.86f, 1};
  float start = 30;
  float end = 200;
};

struct DirectionalLight {
  Vec3 direction{-0.35f, -0.8f, 0.45f};  // the way the light travels (need not be normalised)
  Color colour{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;
  float shadowStrength = 0.75f;  // 0 no darkening .. 1 shadowed areas get ambient light only
};

// A camera's world pose and lens. Looks along rotation * +Z with rotation * +Y up. Nothing farther
// than `farClip` is drawn. `viewport` is normalised to the target (origin top-left, Y down).
struct Camera {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfViewDegrees = 60;  // vertical
  float nearClip = 0.3f;
  float farClip = 1000;
  Rect viewport{0, 0, 1, 1};
};

// --- 3D items ------------------------------------------------------------------------------------

struct MeshData;  // render/Mesh.h

// Primitive sizes at identity scale: Box 1×1×1 centred; Sphere diameter 1; Capsule and Cylinder
// along Y, height 2, diameter 1; Plane 10×10 in XZ facing +Y; Quad 1×1 in XY facing −Z.
// Model: `model` names a Wavefront OBJ file under <content>/models/ (".obj" may be left off).
enum class MeshKind { Box, Sphere, Capsule, Cylinder, Plane, Quad, Model };

struct MeshInstance {
  MeshKind kind = MeshKind::Box;
  std::string model;  // for MeshKind::Model
  Mat4 world{1.0f};
  Color colour;        // alpha below 1 draws it see-through, after the solid ones
  std::string texture;  // optional; a path under <content>/ or absolute
  bool castsShadows = true;
  // A mesh handed over as data (a part of a glTF model) instead of `kind`: uploaded once and kept
  // while the data lives; its own texture, if it has one, replaces `texture`.
  std::shared_ptr<const MeshData> data;
  // Skinned data: its vertices follow `jointCount` matrices of DrawList::joints from `jointOffset`
  // (model space, then `world`).
  int jointOffset = 0;
  int jointCount = 0;
};

// A flat ribbon between two points, turned to face the camera; width in world units. Unlit.
struct Line {
  Vec3 from{0, 0, 0};
  Vec3 to{0, 0, 0};
  float width = 0.05f;
  Color colour;
};

// A round camera-facing billboard; size is its diameter in world units. Unlit.
struct Particle {
  Vec3 position{0, 0, 0};
  float size = 0.2f;
  Color colour;
  bool additive = false;  // glows (fire, sparks) instead of covering
};

// A round mark laid on a surface (bullet holes, scorch marks). `alpha` fades it out.
struct Decal {
  Vec3 position{0, 0, 0};
  Vec3 normal{0, 1, 0};
  float size = 0.2f;
  Color colour{0.08f, 0.08f, 0.08f, 1};
  float alpha = 1;
  std::string texture;  // optional; drawn instead of the round mark
};

// --- UI ------------------------------------------------------------------------------------------

// How an image shows a fill amount below 1: Horizontal fills from the left, Vertical from the bottom,
// Radial clockwise from the top; `fillReversed` starts from the opposite side (counter-clockwise).
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct UiRect {
  Rect rect;
  Color colour;
  std::string texture;          // optional sprite, stretched over the rect
  Rect uv{0, 0, 1, 1};          // the part of the texture shown (sprite sheets), normalised
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;  // 0..1
  bool fillReversed = false;
  float rotationDegrees = 0;    // clockwise on screen, about the pivot
  Vec2 pivot{0.5f, 0.5f};       // in the rect's own 0..1 space
  std::optional<Rect> clip;     // screen pixels outside this are left alone (scroll views, masks)
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

// A text laid out in its rect. `text` may carry colour markup: <color=red>…</color>,
// <color=#rrggbb>…</color> or #rrggbbaa; <b>, <i> and <size=…> tags are accepted and drawn plain.
struct UiText {
  Rect rect;
  std::string text;  // UTF-8; '\n' breaks lines
  float fontSize = 16;  // pixels per em
  Color colour;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = true;  // break lines at spaces to fit the rect's width
  float lineSpacing = 1;
  std::optional<Rect> clip;  // screen pixels outside this are left alone (scroll views, masks)
};

using UiItem = std::variant<UiRect, UiText>;

// A UI canvas standing in the world (a health bar over an enemy). Its items are laid out as on the
// screen, but in the canvas's own units (origin at its top-left corner, Y down), and `world` puts
// those units into the world (X right, Y down, Z 0 on the canvas). Drawn in each 3D view after the
// solid meshes, hidden behind what stands in front of it, unlit and without fog; `clip` does not
// apply to them.
struct WorldUi {
  Mat4 world{1.0f};
  std::vector<UiItem> items;
};

// --- The frame -----------------------------------------------------------------------------------

struct DrawList {
  Sky sky;
  Fog fog;
  Color ambient{0.38f, 0.40f, 0.46f, 1};
  DirectionalLight light;

  Camera camera;                // the main view
  std::optional<Camera> inset;  // a second view drawn into its viewport over the main one

  std::vector<MeshInstance> meshes;
  std::vector<Mat4> joints;  // the joint matrices of the skinned meshes
  std::vector<Line> lines;
  std::vector<Particle> particles;
  std::vector<Decal> decals;
  std::vector<WorldUi> worldUi;  // drawn in order, in the 3D views
  std::vector<UiItem> ui;        // drawn in order, over the 3D views

  // Append a UI item in place and hand it back to be filled in.
  UiRect& addRect() { return std::get<UiRect>(ui.emplace_back(std::in_place_type<UiRect>)); }
  UiText& addText() { return std::get<UiText>(ui.emplace_back(std::in_place_type<UiText>)); }

  // Empties the item lists but keeps their storage, for refilling the same list every frame.
  void clearItems() {
    meshes.clear();
    joints.clear();
    lines.clear();
    particles.clear();
    decals.clear();
    worldUi.clear();
    ui.clear();
  }
};

}  // namespace render
