#pragma once
// A scroll view: moves its content (a larger element, usually below a masked viewport) by pointer
// drags and the mouse wheel, and by a normalised position that code sets.
//
// The UI service starts a drag when a pointer pressed anywhere on the scroll view (on its content
// and its buttons too) has moved more than kDragThreshold pixels; the press on a button under it is
// then let go without a click. The wheel scrolls the scroll view under the mouse. With the Clamped
// movement type, what the scroll view moves stays inside the viewport's bounds: content larger than
// the viewport never shows empty space at its edges, content that fits sits at the top (vertical)
// or the left (horizontal). Content moved by other code is left where it is put until the scroll
// view moves it next.
//
// The normalised position is 0..1 on each axis: horizontally 0 shows the content's left edge and 1
// its right edge; vertically 1 shows its top edge and 0 its bottom edge. An axis on which the
// content fits in the viewport reads 0 horizontally and 1 vertically, and setting it only aligns
// the content to the start.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Reflection.h"

namespace engine {

class RectTransform;

enum class ScrollMovement { Clamped, Unrestricted };

class ScrollRect : public Behaviour {
  TORVANE_COMPONENT(ScrollRect, Behaviour)
 public:
  static constexpr float kDragThreshold = 8;  // pixels a press moves before it drags

  Ref<RectTransform> content;   // the element moved
  Ref<RectTransform> viewport;  // the visible area; when not set, the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Clamped;
  float scrollSensitivity = 40;  // canvas units per notch of the wheel

  static void reflect(TypeBuilder<ScrollRect>& t);

  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  // Clamped to 0..1. Works on an axis even when the scroll view does not scroll along it.
  void setHorizontalNormalizedPosition(float position);
  void setVerticalNormalizedPosition(float position);

  // A drag by `screenDelta` pixels (Y down), as the pointer moved.
  void drag(Vec2 screenDelta);
  // Wheel notches: y > 0 rolled away from the user (towards the top), x > 0 to the right. A scroll
  // view that only scrolls horizontally takes the vertical wheel as horizontal.
  void scrollWheel(Vec2 notches);
  // Moves the content back inside the viewport's bounds (what Clamped does after each move).
  void clampContent();

  bool isDragging() const { return dragging_; }
  void setDragging(bool dragging) { dragging_ = dragging; }

  // The visible area's element: the viewport, else the scroll view's own rectangle.
  RectTransform* viewRect() const;

 private:
  struct Spans;
  bool spans(Spans& out) const;
  void moveContent(Vec2 canvasDelta);  // in root canvas units
  void setHorizontalOp(float position) { setHorizontalNormalizedPosition(position); }
  void setVerticalOp(float position) { setVerticalNormalizedPosition(position); }

  bool dragging_ = false;
};

}  // namespace engine

TORVANE_ENUM(engine::ScrollMovement, {engine::ScrollMovement::Clamped, "Clamped"},
             {engine::ScrollMovement::Unrestricted, "Unrestricted"})
