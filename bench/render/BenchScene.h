/*
 * Builds one frame of drawing work as plain data, without touching a renderer. One function sets
 * the fog, camera and sky on a new draw list, then passes it by reference through helpers that
 * append meshes, effects and HUD elements. Nothing is random: every varied value comes from a loop
 * index, so equal size and time give the same frame on each run. Time moves only the sky and the
 * particles, and the pixel size affects only the HUD.
 */
#pragma once
// The representative frame the renderer is measured on: a small town block of 300 low-poly props,
// 50 particles, a laser line, bullet-hole decals and a HUD of 30 UI elements with text.
#include "render/DrawList.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <utility>
#include <string>

namespace bench {

inline render::MeshInstance mesh(render::MeshKind kind, const render::Mat4& world, render::Color colour) {
  render::MeshInstance m;
  m.kind = kind;
  m.world = world;
  m.colour = colour;
  return m;
}

// Each glm call multiplies on the right, so a vertex is scaled first, then turned about y, then
// moved. Scaling before the turn keeps a stretched box square-cornered, and the position is not
// scaled.
inline render::Mat4 placed(render::Vec3 position, render::Vec3 scale, float yawDegrees = 0) {
  render::Mat4 m = glm::translate(render::Mat4(1), position);
  m = glm::rotate(m, glm::radians(yawDegrees), render::Vec3(0, 1, 0));
  return glm::scale(m, scale);
}

inline void addProps(render::DrawList& list) {
  using render::MeshKind;
  const render::Color palette[] = {{0.86f, 0.45f, 0.32f, 1}, {0.93f, 0.80f, 0.52f, 1}, {0.45f, 0.62f, 0.78f, 1},
                                   {0.55f, 0.70f, 0.42f, 1}, {0.78f, 0.76f, 0.72f, 1}, {0.60f, 0.48f, 0.66f, 1}};
  const MeshKind kinds[] = {MeshKind::Box, MeshKind::Cylinder, MeshKind::Sphere, MeshKind::Capsule};
  list.meshes.push_back(mesh(MeshKind::Plane, placed({0, 0, 40}, {12, 1, 12}), {0.52f, 0.60f, 0.44f, 1}));
  // Starts at 1 because the ground plane is already the first mesh, which makes 300 in all; the
  // grid slot at row 0, column 0 stays empty. Columns 0 to 19 give x from -38 to 38, and rows 0 to
  // 14 give z from 6 to 76.
  for (int i = 1; i < 300; ++i) {
    const int row = i / 20, column = i % 20;
    const float x = (static_cast<float>(column) - 9.5f) * 4.0f;
    const float z = 6.0f + static_cast<float>(row) * 5.0f;
    // 7 and 4 share no factor, so the kinds take turns: i = 1, 2, 3, 4 give capsule, sphere,
    // cylinder, box.
    const MeshKind kind = kinds[(i * 7) % 4];
    const float height = kind == MeshKind::Box ? 1.0f + static_cast<float>((i * 13) % 7) : 1.0f;
    const render::Vec3 scale = kind == MeshKind::Box ? render::Vec3(2.2f, height, 2.2f) : render::Vec3(1.2f);
    // Lift depends on the scale chosen above, so change them together. For i = 4, a box, 52 % 7 =
    // 3 gives height 4 and lift 2.
    const float lift = kind == MeshKind::Box ? height * 0.5f : kind == MeshKind::Sphere ? 0.6f : 1.2f;
    list.meshes.push_back(mesh(kind, placed({x, lift, z}, scale, static_cast<float>(i * 17)), palette[i % 6]));
  }
}

inline void addEffects(render::DrawList& list, float time) {
  for (int i = 0; i < 50; ++i) {
    // Each particle's progress through its rise, staggered by index and restarting about every
    // 1.43 time units. At time 2, particle 10 has 1.4 + 1.37 = 2.77, so t = 0.77. A negative time
    // would make t negative, since fmod keeps the sign.
    const float t = std::fmod(time * 0.7f + static_cast<float>(i) * 0.137f, 1.0f);
    const bool fire = i % 2 == 0;
    render::Particle p;
    p.position = {2.0f + std::sin(static_cast<float>(i)) * 0.6f, 0.4f + t * 3.0f, 12.0f + std::cos(static_cast<float>(i)) * 0.6f};
    // Even particles shrink from 0.6 towards 0.1 while odd ones grow from 0.6 towards 1.6. Both
    // fade out as t nears 1, which hides the jump back to the bottom.
    p.size = fire ? 0.5f * (1 - t) + 0.1f : 0.6f + t;
    p.colour = fire ? render::Color{1.0f, 0.55f, 0.15f, 1 - t} : render::Color{0.35f, 0.35f, 0.38f, 0.6f * (1 - t)};
    p.additive = fire;
    list.particles.push_back(p);
  }
  list.lines.push_back({{-6, 1.6f, 8}, {4, 1.2f, 30}, 0.03f, {1, 0.1f, 0.1f, 0.9f}});
  for (int i = 0; i < 8; ++i) {
    render::Decal hole;
    hole.position = {-3.0f + static_cast<float>(i) * 0.4f, 0.0f, 9.0f};
    hole.size = 0.18f;
    list.decals.push_back(hole);
  }
}

inline void addLabel(render::DrawList& list, render::Rect rect, std::string text, float size,
                     render::HAlign align = render::HAlign::Left) {
  render::UiText& t = list.addText();
  t.rect = rect;
  t.text = std::move(text);
  t.fontSize = size;
  t.hAlign = align;
  t.vAlign = render::VAlign::Middle;
}

// Adds 15 rectangles and 15 texts. Sizes are fixed in pixels; only positions follow the frame
// size, apart from the top bar, which spans the full width.
inline void addHud(render::DrawList& list, int width, int height) {
  using render::FillMethod;
  using render::UiRect;
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const render::Color panel{0.06f, 0.07f, 0.09f, 0.65f};
  auto rect = [&](render::Rect r, render::Color c, FillMethod fill = FillMethod::None, float amount = 1) {
    UiRect& u = list.addRect();
    u.rect = r;
    u.colour = c;
    u.fill = fill;
    u.fillAmount = amount;
  };
  rect({0, 0, w, 44}, panel);
  rect({16, h - 64, 260, 48}, panel);
  rect({24, h - 36, 244, 12}, {0.2f, 0.2f, 0.2f, 0.9f});
  // Shares its rectangle with the dark bar added just before it. The 0.72 matches the "Health 72"
  // label below, so change both together.
  rect({24, h - 36, 244, 12}, {0.35f, 0.85f, 0.4f, 1}, FillMethod::Horizontal, 0.72f);
  rect({w - 276, h - 64, 260, 48}, panel);
  rect({w / 2 - 1, h / 2 - 10, 2, 20}, {1, 1, 1, 0.9f});
  rect({w / 2 - 10, h / 2 - 1, 20, 2}, {1, 1, 1, 0.9f});
  rect({w / 2 - 40, h / 2 + 40, 80, 80}, {1, 0.8f, 0.2f, 0.8f}, FillMethod::Radial, 0.4f);
  rect({w - 180, 56, 164, 164}, panel);
  for (int i = 0; i < 6; ++i) rect({w - 172 + static_cast<float>(i) * 26, 190, 20, 20}, {0.9f, 0.3f, 0.2f, 0.9f});
  addLabel(list, {16, 0, 300, 44}, "Mission 4  <color=#ffd27a>Harbour</color>", 20);
  addLabel(list, {w / 2 - 150, 0, 300, 44}, "<color=red>02:41</color>", 22, render::HAlign::Center);
  addLabel(list, {w - 316, 0, 300, 44}, "$ 12,450", 20, render::HAlign::Right);
  addLabel(list, {24, h - 64, 244, 28}, "Health 72", 16);
  addLabel(list, {w - 268, h - 64, 244, 48}, "AMMO  <color=yellow>24</color> / 999", 22, render::HAlign::Right);
  addLabel(list, {w - 172, 60, 148, 120},
           "Objectives\n- Reach the dock\n- <color=green>Plant the charge</color>\n- Leave the area", 13);
  // Steps of 22 equal the label height, so the nine lines touch without overlapping, from y = 60
  // to 258.
  for (int i = 0; i < 9; ++i) {
    addLabel(list, {16, 60 + static_cast<float>(i) * 22, 320, 22},
             "Kill feed line " + std::to_string(i + 1) + ": <color=orange>enemy</color> down", 14);
  }
}

inline render::DrawList representativeScene(int width, int height, float time = 0) {
  render::DrawList list;
  list.fog = {true, {0.74f, 0.84f, 0.93f, 1}, 40, 160};
  list.camera.position = {0, 6, -6};
  // A positive turn about x swings the +z direction downwards, towards the props, which start 12
  // units ahead of the camera in z.
  list.camera.rotation = glm::angleAxis(glm::radians(18.0f), render::Vec3(1, 0, 0));
  list.camera.farClip = 500;
  list.sky.rotationDegrees = time * 2;
  addProps(list);
  addEffects(list, time);
  addHud(list, width, height);
  return list;
}

}  // namespace bench
