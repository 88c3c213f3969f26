#pragma once
// The root of a screen-space UI: everything below it with a RectTransform is laid out over the
// whole screen and drawn over the 3D view. Canvases draw in sortOrder order (higher on top);
// inside a canvas, later siblings draw over earlier ones and children over their parents.
//
// Layout units are the canvas's own: with ScaleWithScreenSize the canvas is as large as the
// reference resolution along the matched side, so a layout made for 800×600 fills any screen.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour {
  TORVANE_COMPONENT(Canvas, Behaviour)
 public:
  int sortOrder = 0;
  // A canvas inside another draws with its own sortOrder only with this set; otherwise it is part
  // of the canvas above it.
  bool overrideSorting = false;
  CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
  float scaleFactor = 1;  // ConstantPixelSize: canvas units per pixel
  Vec2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height, in between blends (logarithmically)

  static void reflect(TypeBuilder<Canvas>& t);

  // Pixels per canvas unit on a screen of that size.
  float scaleFor(int screenWidth, int screenHeight) const;
  // The canvas's size in its own units on a screen of that size.
  Vec2 sizeFor(int screenWidth, int screenHeight) const;
  float scale() const;  // on the application's screen
  Vec2 size() const;

  // No Canvas above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The order this canvas's elements draw in: its own with overrideSorting or as a root, else the
  // order of the canvas it belongs to.
  int effectiveSortOrder() const;

  void onEnable() override;
};

}  // namespace engine

TORVANE_ENUM(engine::CanvasScaleMode, {engine::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
             {engine::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
