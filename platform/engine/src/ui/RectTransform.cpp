/*
 * Resolves anchors, pivots, offsets and scales into rectangles. frameOf climbs to the root canvas
 * and builds frames on the way back down, each giving the pivot's place and the scale in canvas
 * units plus a local rectangle about the pivot. The other queries read such a frame, and inCanvas
 * and screenRectOf turn it into canvas units and screen pixels. Nothing is cached here, so a
 * changed field shows in the next query.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

TORVANE_DEFINE_TYPE(RectTransform)

void RectTransform::reflect(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta);
}

std::optional<RectTransform::Frame> RectTransform::frameOf(const GameObject& object) {
  if (Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    const Vec2 size = canvas->size();
    // A world-space canvas's rectangle sits about its pivot in its object's own space.
    const Vec2 min = canvas->isWorldSpace() ? -canvas->worldPivot() * size : Vec2{0, 0};
    return Frame{{0, 0}, {1, 1}, {min.x, min.y, size.x, size.y}, canvas};
  }
  const Transform* parent = object.transform().parent();
  const RectTransform* rt = object.getComponent<RectTransform>();
  // Every object between the element and its root canvas needs a RectTransform; one gap leaves the
  // element without a frame.
  if (!parent || !rt) return std::nullopt;
  const auto outer = frameOf(parent->gameObject());
  if (!outer) return std::nullopt;
  const Vec2 parentMin = outer->local.min();
  const Vec2 parentSize{outer->local.width, outer->local.height};
  // Under a parent 800 wide, anchors 0 and 1 with sizeDelta -20 give 780; equal anchors leave
  // sizeDelta alone as the size.
  const Vec2 size = parentSize * (rt->anchorMax - rt->anchorMin) + rt->sizeDelta;
  const Vec2 anchorPoint = parentMin + parentSize * (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot);
  const Vec2 localPosition = anchorPoint + rt->anchoredPosition;
  const Vec3 scale = object.transform().localScale();
  Frame frame;
  // localPosition is in the parent's units, so the parent's scale applies; this object's own scale
  // affects its rectangle and its children, not its origin.
  frame.origin = outer->origin + outer->scale * localPosition;
  frame.scale = outer->scale * Vec2(scale.x, scale.y);
  frame.local = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
  frame.canvas = outer->canvas;
  return frame;
}

Canvas* RectTransform::canvas() const {
  const auto frame = frameOf(gameObject());
  return frame ? frame->canvas : nullptr;
}

std::optional<Rect> RectTransform::rect() const {
  const auto frame = frameOf(gameObject());
  if (!frame) return std::nullopt;
  return frame->local;
}

namespace {

Rect inCanvas(const RectTransform::Frame& frame) {
  const Vec2 a = frame.origin + frame.scale * frame.local.min();
  const Vec2 b = frame.origin + frame.scale * frame.local.max();
  // A negative scale swaps the corners, and sorting them keeps width and height from going
  // negative.
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace

std::optional<Rect> RectTransform::canvasRectOf(const GameObject& object) {
  const auto frame = frameOf(object);
  if (!frame) return std::nullopt;
  return inCanvas(*frame);
}

std::optional<Rect> RectTransform::screenRectOf(const GameObject& object) {
  const auto frame = frameOf(object);
  if (!frame || frame->canvas->isWorldSpace()) return std::nullopt;
  const Rect r = inCanvas(*frame);
  const float s = frame->canvas->scale();
  const float screenHeight = static_cast<float>(object.engine().application().screenHeight);
  // Canvas Y runs up and screen Y down, so the top edge gives y: height 1080, scale 2, r.y 100 and
  // r.height 40 give 1080 - 280 = 800.
  return Rect{r.x * s, screenHeight - (r.y + r.height) * s, r.width * s, r.height * s};
}

std::optional<Rect> RectTransform::canvasRect() const { return canvasRectOf(gameObject()); }
std::optional<Rect> RectTransform::screenRect() const { return screenRectOf(gameObject()); }

}  // namespace engine
