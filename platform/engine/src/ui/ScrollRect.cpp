/*
 * Scrolls content under a view by changing the content's anchoredPosition. spans measures both
 * rectangles in root canvas units, the position methods and clampContent work out a distance from
 * them, and moveContent converts it to the units of the content's parent. UiSystem feeds in drags
 * and wheel turns; with Clamped movement these end in clampContent, while the setters clamp the
 * position they are given.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

TORVANE_DEFINE_TYPE(ScrollRect)

void ScrollRect::reflect(TypeBuilder<ScrollRect>& t) {
  t.field("content", &ScrollRect::content)
      .field("viewport", &ScrollRect::viewport)
      .field("horizontal", &ScrollRect::horizontal)
      .field("vertical", &ScrollRect::vertical)
      .field("movementType", &ScrollRect::movementType)
      .field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  t.op("SetHorizontalNormalizedPosition", &ScrollRect::setHorizontalOp)
      .op("SetVerticalNormalizedPosition", &ScrollRect::setVerticalOp)
      .op("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition)
      .op("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition);
}

// The content's and the view's rectangles in root canvas units (Y up).
struct ScrollRect::Spans {
  Rect content;
  Rect view;
  float scrollableWidth() const { return content.width - view.width; }
  float scrollableHeight() const { return content.height - view.height; }
};

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return getComponent<RectTransform>();
}

// False when either rectangle can't be resolved, and `out` is then left as it was.
bool ScrollRect::spans(Spans& out) const {
  const RectTransform* view = viewRect();
  if (!content || !view) return false;
  const auto c = content->canvasRect();
  const auto v = view->canvasRect();
  if (!c || !v) return false;
  out = {*c, *v};
  return true;
}

// Moves the content by a distance in canvas units, converted to its parent's own units.
void ScrollRect::moveContent(Vec2 canvasDelta) {
  if (!content) return;
  const Transform* parent = content->transform().parent();
  const auto frame = parent ? RectTransform::frameOf(parent->gameObject()) : std::nullopt;
  // A zero scale on either axis can't be divided by, so the content stays put.
  if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return;
  content->anchoredPosition += canvasDelta / frame->scale;
}

float ScrollRect::horizontalNormalizedPosition() const {
  Spans s;
  if (!spans(s) || s.scrollableWidth() <= 0) return 0;
  // Content 300 wide in a view of 100, shifted 50 to the left, gives 50 / 200 = 0.25.
  return std::clamp((s.view.x - s.content.x) / s.scrollableWidth(), 0.0f, 1.0f);
}

float ScrollRect::verticalNormalizedPosition() const {
  Spans s;
  // 1 is the top, so content that fits counts as being at the top.
  if (!spans(s) || s.scrollableHeight() <= 0) return 1;
  const float scrolledFromTop = s.content.max().y - s.view.max().y;
  return std::clamp(1 - scrolledFromTop / s.scrollableHeight(), 0.0f, 1.0f);
}

void ScrollRect::setHorizontalNormalizedPosition(float position) {
  Spans s;
  if (!spans(s)) return;
  const float n = std::clamp(position, 0.0f, 1.0f);
  const float left = s.view.x - n * std::max(s.scrollableWidth(), 0.0f);
  moveContent({left - s.content.x, 0});
}

void ScrollRect::setVerticalNormalizedPosition(float position) {
  Spans s;
  if (!spans(s)) return;
  const float n = std::clamp(position, 0.0f, 1.0f);
  // With 300 to scroll, position 0.75 puts the content's top 75 above the view's; content that
  // fits has its top lined up instead.
  const float top = s.view.max().y + (1 - n) * std::max(s.scrollableHeight(), 0.0f);
  moveContent({0, top - s.content.max().y});
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
  setHorizontalNormalizedPosition(position.x);
  setVerticalNormalizedPosition(position.y);
}

void ScrollRect::clampContent() {
  Spans s;
  if (!spans(s)) return;
  Vec2 delta{0, 0};
  if (horizontal) {
    // lo lines up the right edges and hi the left ones: a view from 0 to 100 and content 300 wide
    // allow -200 to 0. Content that fits is held at the left, which also keeps std::clamp from
    // getting lo above hi.
    const float lo = s.view.max().x - s.content.width, hi = s.view.x;
    delta.x = (lo >= hi ? hi : std::clamp(s.content.x, lo, hi)) - s.content.x;
  }
  if (vertical) {
    // Here lo lines up the tops, so content that fits is held there.
    const float lo = s.view.max().y - s.content.height, hi = s.view.y;
    delta.y = (lo >= hi ? lo : std::clamp(s.content.y, lo, hi)) - s.content.y;
  }
  moveContent(delta);
}

void ScrollRect::drag(Vec2 screenDelta) {
  const RectTransform* view = viewRect();
  const Canvas* canvas = view ? view->canvas() : nullptr;
  if (!canvas) return;
  const float pixelsPerUnit = canvas->scale();
  Vec2 delta{screenDelta.x / pixelsPerUnit, -screenDelta.y / pixelsPerUnit};  // screen Y runs down
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  moveContent(delta);
  if (movementType == ScrollMovement::Clamped) clampContent();
}

void ScrollRect::scrollWheel(Vec2 notches) {
  // A view that scrolls sideways alone takes the ordinary wheel; the sign makes rolling towards
  // the top show the content's left.
  if (horizontal && !vertical && notches.x == 0) notches = {-notches.y, 0};
  // Rolling towards the top brings the content's top into view: the content moves down.
  Vec2 delta{-notches.x * scrollSensitivity, -notches.y * scrollSensitivity};
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  moveContent(delta);
  if (movementType == ScrollMovement::Clamped) clampContent();
}

}  // namespace engine
