/*
 * Works out the scale, size, sort order and world placement of a UI canvas. The root canvas
 * decides between screen and world space for all canvases nested under it. Screen canvases divide
 * the screen size by a scale factor, while world canvases keep scale 1 and take their size from
 * the RectTransform. Enabled canvases are registered with the UI system.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(Canvas)

void Canvas::reflect(TypeBuilder<Canvas>& t) {
  t.field("sortOrder", &Canvas::sortOrder)
      .field("overrideSorting", &Canvas::overrideSorting)
      .field("scaleMode", &Canvas::scaleMode)
      .field("scaleFactor", &Canvas::scaleFactor)
      .field("referenceResolution", &Canvas::referenceResolution)
      .field("screenMatchMode", &Canvas::screenMatchMode)
      .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .field("renderMode", &Canvas::renderMode)
      .field("followTarget", &Canvas::followTarget)
      .field("followOffset", &Canvas::followOffset)
      .field("faceCamera", &Canvas::faceCamera);
}

float Canvas::scaleFor(int screenWidth, int screenHeight) const {
  if (isWorldSpace()) return 1;
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  // Without positive sizes the ratios below would divide by 0 or feed log2 a value it cannot take.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
  const float byWidth = static_cast<float>(screenWidth) / referenceResolution.x;
  const float byHeight = static_cast<float>(screenHeight) / referenceResolution.y;
  // The smaller ratio makes the canvas at least as large as the reference on both axes. A
  // 1920x1080 screen with a 960x1080 reference has ratios 2 and 1, so the scale is 1 and the
  // canvas 1920x1080.
  if (screenMatchMode == CanvasScreenMatch::Expand) return std::min(byWidth, byHeight);
  // Blending in log space keeps a screen twice as wide and half as tall at scale 1 for match 0.5.
  const float logWidth = std::log2(byWidth);
  const float logHeight = std::log2(byHeight);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Match 0 follows the width and 1 the height. Ratios 2 and 1 at match 0.5 have logs 1 and 0,
  // which gives 2 to the power 0.5, about 1.41.
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vec2 Canvas::sizeFor(int screenWidth, int screenHeight) const {
  if (isWorldSpace()) {
    const auto* rt = getComponent<RectTransform>();
    return rt ? rt->sizeDelta : Vec2{100, 100};
  }
  // scaleFor returns 1 in place of unusable settings, which keeps this division from meeting a 0
  // scale factor.
  const float s = scaleFor(screenWidth, screenHeight);
  return {static_cast<float>(screenWidth) / s, static_cast<float>(screenHeight) / s};
}

float Canvas::scale() const {
  const Application& app = engine().application();
  return scaleFor(app.screenWidth, app.screenHeight);
}

Vec2 Canvas::size() const {
  const Application& app = engine().application();
  return sizeFor(app.screenWidth, app.screenHeight);
}

bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return false;
  return true;
}

// Each canvas found on the way up replaces the last, so the topmost one wins; without a parent
// canvas it is this one.
Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().getComponent<Canvas>()) root = c;
  return *root;
}

// The nearest canvas that overrides sorting decides, starting with this one, and otherwise the
// root. A nested canvas without the override therefore ignores its own sortOrder.
int Canvas::effectiveSortOrder() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && (c->overrideSorting || c->isRootCanvas()))
      return c->sortOrder;
  return sortOrder;
}

// Only the root's renderMode counts; a nested canvas's own setting has no effect.
bool Canvas::isWorldSpace() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && c->isRootCanvas())
      return c->renderMode == CanvasRenderMode::WorldSpace;
  return false;
}

Vec2 Canvas::worldPivot() const {
  const auto* rt = getComponent<RectTransform>();
  return rt ? rt->pivot : Vec2{0.5f, 0.5f};
}

void Canvas::placeInWorld() {
  if (!isRootCanvas() || renderMode != CanvasRenderMode::WorldSpace) return;
  // With no target the canvas stays where it is.
  if (const Transform* target = followTarget.get()) transform().setPosition(target->position() + followOffset);
  // The camera's rotation is copied, not aimed at its position, so the canvas stays parallel to
  // the view even at the screen's edge.
  if (faceCamera)
    if (const Camera* camera = Camera::main(engine())) transform().setRotation(camera->transform().rotation());
}

// Pointer input reaches UI only through the UI service; a canvas coming up makes sure it runs.
void Canvas::onEnable() { UiSystem::of(engine()).track(*this); }

void Canvas::onDisable() {
  // find may give null, and then there is nothing to leave.
  if (UiSystem* ui = UiSystem::find(engine())) ui->untrack(*this);
}

}  // namespace engine
