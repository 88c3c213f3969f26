#pragma once
// Where a UI element sits in its parent's rectangle. Layout space is Y-up with its origin at the
// bottom-left corner of the parent (anchor {0, 0}); screen rectangles come out in pixels with the
// origin at the top-left corner and Y down, as the window draws and reports the pointer.
//
// The rectangle: its anchors are points in the parent's rectangle (fractions of its size); the
// size is the span between the anchors plus sizeDelta; the pivot (a fraction of the element's
// own size) sits at anchoredPosition from the anchor point (the anchors blended by the pivot).
// The object's local scale scales the element and its children about the pivot; rotation is not
// laid out. Only elements whose every ancestor up to a canvas carries a RectTransform are laid out.
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/scene/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
  TORVANE_COMPONENT(RectTransform, Component)
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  static void reflect(TypeBuilder<RectTransform>& t);

  // The root canvas this element is laid out in, or none. Canvas units of a world-space canvas are
  // its object's local units, with the canvas's rectangle about its pivot.
  Canvas* canvas() const;
  // The element's rectangle in its own space (the pivot at the origin), in canvas units.
  std::optional<Rect> rect() const;
  // In the root canvas's units, origin bottom-left, Y up.
  std::optional<Rect> canvasRect() const;
  // In screen pixels, origin top-left, Y down, on the application's screen (none in world space).
  std::optional<Rect> screenRect() const;

  // The same for any object: a canvas object itself covers the whole screen.
  static std::optional<Rect> canvasRectOf(const GameObject& object);
  static std::optional<Rect> screenRectOf(const GameObject& object);

  // The layout of an object: where its local space sits in the canvas.
  struct Frame {
    Vec2 origin{0, 0};  // of the local space, in canvas units
    Vec2 scale{1, 1};   // canvas units per local unit
    Rect local;         // the rectangle in local space
    Canvas* canvas = nullptr;
  };
  static std::optional<Frame> frameOf(const GameObject& object);
};

}  // namespace engine
