/*
 * Rebuilds the renderer's draw list from the live scene: fill() empties it, then sets light and
 * sky, picks the cameras, and adds the world's objects, the world-space canvases and the screen's
 * interface. The small helpers at the top translate engine types into the renderer's, including
 * the places where the two count or measure differently. Both kinds of interface go through
 * appendGraphic(), which differs between them only in the rectangle, text scale and clip it is
 * given. The one thing kept from frame to frame is models_, which holds the mesh data already made
 * for models.
 */
#include "SceneDrawer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Decal.h"
#include "engine/scene/EffectPool.h"
#include "engine/scene/EngineServices.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ModelRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace torvane {

namespace {

render::Color colour(engine::Color c) { return {c.r, c.g, c.b, c.a}; }
render::Rect rectOf(const engine::Rect& r) { return {r.x, r.y, r.width, r.height}; }

render::MeshKind meshKind(engine::MeshShape shape) {
  switch (shape) {
    case engine::MeshShape::Box: return render::MeshKind::Box;
    case engine::MeshShape::Sphere: return render::MeshKind::Sphere;
    case engine::MeshShape::Capsule: return render::MeshKind::Capsule;
    case engine::MeshShape::Cylinder: return render::MeshKind::Cylinder;
    case engine::MeshShape::Plane: return render::MeshKind::Plane;
    case engine::MeshShape::Quad: return render::MeshKind::Quad;
    case engine::MeshShape::Model: return render::MeshKind::Model;
  }
  // Reached only by a value outside the named shapes, which is then drawn as a box.
  return render::MeshKind::Box;
}

// The engine's viewport is normalised from the bottom-left; the renderer's from the top-left.
render::Camera lens(const engine::Camera& cam) {
  render::Camera out;
  out.position = cam.transform().position();
  out.rotation = cam.transform().rotation();
  out.fieldOfViewDegrees = cam.fieldOfView;
  out.nearClip = cam.nearClipPlane;
  out.farClip = cam.farClipPlane;
  const engine::Rect& v = cam.viewportRect;
  // The top edge, measured from the bottom, is y + height, and its distance from the top is what
  // remains of 1: y 0.7 with height 0.25 gives 1 - 0.95 = 0.05.
  out.viewport = {v.x, 1 - (v.y + v.height), v.width, v.height};
  return out;
}

// Looks at the size alone, not the position; the 0.99 leaves room for rounding in a viewport meant
// to be full.
bool coversScreen(const engine::Camera& cam) { return cam.viewportRect.width > 0.99f && cam.viewportRect.height > 0.99f; }

render::FillMethod fillOf(const engine::Image& image) {
  if (image.imageType != engine::ImageType::Filled) return render::FillMethod::None;
  switch (image.fillMethod) {
    case engine::FillMethod::Horizontal: return render::FillMethod::Horizontal;
    case engine::FillMethod::Vertical: return render::FillMethod::Vertical;
    default: return render::FillMethod::Radial;
  }
}

// Relies on the order of the enums: anchors run row by row, three to a row, and the renderer's
// alignments count from 0 in the same directions. Anchor 5 gives 5 % 3 = 2, the third column, and
// 5 / 3 = 1, the second row. Reordering any of the three enums would misplace text without an
// error.
void alignmentOf(engine::TextAnchor a, render::HAlign& h, render::VAlign& v) {
  const int i = static_cast<int>(a);
  h = static_cast<render::HAlign>(i % 3);
  v = static_cast<render::VAlign>(i / 3);
}

// Font sizes are in canvas units while screen rectangles are in pixels, so ui() needs this factor
// for the text; a graphic with no RectTransform or no canvas keeps its size.
float canvasScaleOf(const engine::Graphic& g) {
  const auto* rect = g.gameObject().getComponent<engine::RectTransform>();
  const engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
  return canvas ? canvas->scale() : 1.0f;
}

}  // namespace

void SceneDrawer::fill(engine::Engine& engine, render::DrawList& list, int width, int height) {
  // Set before anything is read from the scene, so that code asking the application for the
  // screen's size during the fill gets this frame's.
  engine.application().screenWidth = width;
  engine.application().screenHeight = height;
  list.clearItems();
  // cameras() writes the inset only when it finds a small camera, so without this the last one
  // would stay on screen after its camera was switched off.
  list.inset.reset();
  environment(engine, list);
  cameras(engine, list);
  world(engine, list);
  worldUi(engine, list);
  ui(engine, list);
}

void SceneDrawer::environment(engine::Engine& engine, render::DrawList& list) {
  // Without a RenderSettings object these fields are not written here at all.
  if (const auto* rs = engine::RenderSettings::find(engine)) {
    list.ambient = colour(rs->ambientLight);
    list.fog = {rs->fog, colour(rs->fogColor), rs->fogStartDistance, rs->fogEndDistance};
    list.sky.zenith = colour(rs->skyZenith);
    list.sky.horizon = colour(rs->skyHorizon);
    list.sky.ground = colour(rs->skyGround);
    list.sky.rotationDegrees = rs->skyRotation;
    list.sky.clouds = rs->skyClouds;
  }
  for (auto* light : engine.findObjectsOfType<engine::Light>()) {
    // The renderer takes one directional light: the first enabled one found is used and the loop
    // stops there.
    if (!light->enabled() || light->lightType != engine::LightType::Directional) continue;
    list.light.direction = light->transform().forward();
    list.light.colour = colour(light->color);
    list.light.intensity = light->intensity;
    list.light.shadows = light->shadows;
    break;
  }
}

void SceneDrawer::cameras(engine::Engine& engine, render::DrawList& list) {
  const auto enabled = engine::Camera::allEnabled(engine);
  const engine::Camera* main = engine::Camera::main(engine);
  // Starts from the engine's main camera, or the first enabled one if there is none, and gives way
  // to a full-screen camera only while the current choice is not full-screen. With a main camera
  // of 0.3 by 0.3 and another that fills the screen, the second becomes the main view and the
  // first can become the inset.
  for (const engine::Camera* c : enabled)
    if (!main || (coversScreen(*c) && !coversScreen(*main))) main = c;
  if (!main) return;
  list.camera = lens(*main);
  const bool solid = main->clearFlags == engine::CameraClearFlags::SolidColor;
  list.sky.mode = solid ? render::SkyMode::SolidColour : render::SkyMode::Gradient;
  list.sky.clearColour = colour(main->clearColor);
  // There is room for one inset, so with several small cameras the last one wins; further
  // full-screen cameras are not drawn.
  for (const engine::Camera* c : enabled)
    if (c != main && !coversScreen(*c)) list.inset = lens(*c);
}

void SceneDrawer::world(engine::Engine& engine, render::DrawList& list) {
  for (auto* mesh : engine.findObjectsOfType<engine::MeshRenderer>()) {
    if (!mesh->enabled()) continue;
    render::MeshInstance m;
    m.kind = meshKind(mesh->shape());
    if (m.kind == render::MeshKind::Model) m.model = mesh->mesh;
    m.world = mesh->transform().localToWorldMatrix();
    m.colour = colour(mesh->drawnColor());
    m.texture = mesh->texture();
    m.castsShadows = mesh->castShadows;
    list.meshes.push_back(std::move(m));
  }
  for (auto* model : engine.findObjectsOfType<engine::ModelRenderer>())
    if (model->enabled()) models_.draw(*model, list);
  for (auto* terrain : engine.findObjectsOfType<engine::Terrain>())
    if (terrain->enabled()) models_.draw(*terrain, list);
  for (auto* line : engine.findObjectsOfType<engine::LineRenderer>()) {
    if (!line->enabled()) continue;
    const auto points = line->worldPositions();
    // Joins each point to the one before it, so n points give n - 1 segments; starting at 1 makes
    // an empty or single-point line add nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
      list.lines.push_back({points[i - 1], points[i], line->width, colour(line->color)});
  }
  for (auto* decal : engine.findObjectsOfType<engine::Decal>()) {
    if (!decal->enabled() || decal->alpha <= 0) continue;
    render::Decal d;
    d.position = decal->transform().position();
    d.normal = decal->transform().up();
    d.size = decal->size;
    d.colour = colour(decal->color);
    d.alpha = decal->alpha;
    if (decal->sprite) d.texture = decal->sprite->path();
    list.decals.push_back(std::move(d));
  }
  for (auto* system : engine.findObjectsOfType<engine::ParticleSystem>())
    for (const auto& p : system->particles()) list.particles.push_back({p.position, p.size, colour(p.color)});
  // The pool is optional, and its lists can hold entries that are no longer alive, hence the test
  // on each particle and tracer.
  if (const auto* effects = engine::EngineServices::find<engine::EffectPool>(engine)) {
    for (const engine::EffectParticle& p : effects->particles())
      if (p.alive()) list.particles.push_back({p.position, p.size(), colour(p.colour()), p.additive});
    for (const engine::Tracer& t : effects->tracers())
      if (t.alive()) list.lines.push_back({t.from, t.to, t.width, colour(t.colour)});
  }
}

// One graphic as the renderer draws it, at `rect` with its text sized by `textScale`.
void SceneDrawer::appendGraphic(const engine::Graphic& graphic, const render::Rect& rect, float textScale,
                                std::optional<render::Rect> clip, std::vector<render::UiItem>& out) {
  if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
    render::UiRect r;
    r.rect = rect;
    r.colour = colour(image->drawnColor());
    if (image->sprite) r.texture = image->sprite->path();
    r.fill = fillOf(*image);
    r.fillAmount = image->drawnFill();
    // The engine's flag says clockwise and the renderer's says reversed, so the value is turned
    // round.
    r.fillReversed = !image->fillClockwise;
    r.clip = clip;
    out.emplace_back(std::move(r));
  } else if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    render::UiText t;
    t.rect = rect;
    t.text = text->richText ? text->text : text->visibleText();
    // The rectangle arrives already scaled but the font size does not: size 24 on a canvas of
    // scale 1.5 is drawn at 36.
    t.fontSize = static_cast<float>(text->fontSize) * textScale;
    t.colour = colour(text->drawnColor());
    alignmentOf(text->alignment, t.hAlign, t.vAlign);
    t.lineSpacing = text->lineSpacing;
    t.clip = clip;
    out.emplace_back(std::move(t));
  }
}

// Items are appended in the order drawOrder() gives them, which the list keeps.
void SceneDrawer::ui(engine::Engine& engine, render::DrawList& list) {
  for (const engine::UiDrawItem& item : engine::UiSystem::of(engine).drawOrder()) {
    std::optional<render::Rect> clip;
    if (item.clip) clip = rectOf(*item.clip);
    appendGraphic(*item.graphic, rectOf(item.screenRect), canvasScaleOf(*item.graphic), clip, list.ui);
  }
}

// World-space canvases: their elements in canvas units turned Y down, the canvas's placement
// turned over to match.
void SceneDrawer::worldUi(engine::Engine& engine, render::DrawList& list) {
  for (const engine::WorldCanvasDraw& canvas : engine::UiSystem::of(engine).worldCanvases()) {
    render::WorldUi& out = list.worldUi.emplace_back();
    // The flip is on the right, so it acts on an element's coordinates first and undoes their
    // turned Y before the canvas is placed in the world.
    out.world = canvas.canvasToWorld * glm::scale(render::Mat4(1.0f), render::Vec3(1, -1, 1));
    for (const engine::UiDrawItem& item : canvas.items) {
      const engine::Rect& r = item.screenRect;
      // Y changes sign, so the upper edge becomes the rectangle's start: y 10 with height 20 has
      // its top at 30 and starts at -30. The text scale is 1 because sizes stay in canvas units
      // here and the matrix does the scaling.
      appendGraphic(*item.graphic, {r.x, -(r.y + r.height), r.width, r.height}, 1.0f, std::nullopt, out.items);
    }
  }
}

}  // namespace torvane
