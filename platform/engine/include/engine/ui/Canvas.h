#pragma once
// The root of a screen-space UI: everything below it with a RectTransform is laid out over the
// whole screen and drawn over the 3D view. Canvases draw in sortOrder order (higher on top);
// inside a canvas, later siblings draw over earlier ones and children over their parents.
//
// Layout units are the canvas's own: with ScaleWithScreenSize the canvas is as large as the
// reference resolution along the matched side, so a layout made for 800×600 fills any screen.
//
// A WorldSpace canvas is drawn in the 3D view instead (hidden behind what stands in front of it):
// its rectangle lies in its object's local XY plane, one canvas unit per local unit (scale the
// object to size it: a scale of 0.01 makes 100 units a metre), seen from its front when looking
// along its forward axis. Its size and pivot are those of a RectTransform on the canvas object
// (100 × 100 about its centre without one). After the late per-frame callbacks of each frame the
// UI service puts a canvas with a followTarget at the target's position plus followOffset (world
// units), and turns one with faceCamera like the main camera, so that it faces the screen
// squarely (a health bar over an enemy). World-space elements take no pointer events and have no
// screen rectangle; masks do not clip them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };
// ScaleWithScreenSize: how the scale follows the screen. MatchWidthOrHeight blends by
// matchWidthOrHeight; Expand scales so that the whole reference resolution fits on the screen (a
// layout made for 16:9 keeps its elements apart on 4:3 and on 21:9, with room to spare).
enum class CanvasScreenMatch { MatchWidthOrHeight, Expand };
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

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
  CanvasScreenMatch screenMatchMode = CanvasScreenMatch::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 matches the width, 1 the height, in between blends (logarithmically)
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;  // of a root canvas
  Ref<Transform> followTarget;  // world space
  Vec3 followOffset{0, 0, 0};
  bool faceCamera = false;

  static void reflect(TypeBuilder<Canvas>& t);

  // Pixels per canvas unit on a screen of that size (1 for a world-space canvas).
  float scaleFor(int screenWidth, int screenHeight) const;
  // The canvas's size in its own units on a screen of that size (a world-space canvas's own).
  Vec2 sizeFor(int screenWidth, int screenHeight) const;
  float scale() const;  // on the application's screen
  Vec2 size() const;
  // Drawn in the 3D view: a root canvas in WorldSpace mode, or any canvas inside one.
  bool isWorldSpace() const;
  // Where a world-space canvas's own rectangle lies in its object's local space.
  Vec2 worldPivot() const;
  // Puts a world-space canvas at its follow target and turns it to the camera (as asked).
  void placeInWorld();

  // No Canvas above this one.
  bool isRootCanvas() const;
  Canvas& rootCanvas();
  // The order this canvas's elements draw in: its own with overrideSorting or as a root, else the
  // order of the canvas it belongs to.
  int effectiveSortOrder() const;

  void onEnable() override;
  void onDisable() override;
};

}  // namespace engine

TORVANE_ENUM(engine::CanvasScaleMode, {engine::CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
             {engine::CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
TORVANE_ENUM(engine::CanvasScreenMatch, {engine::CanvasScreenMatch::MatchWidthOrHeight, "MatchWidthOrHeight"},
             {engine::CanvasScreenMatch::Expand, "Expand"})
TORVANE_ENUM(engine::CanvasRenderMode, {engine::CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
             {engine::CanvasRenderMode::WorldSpace, "WorldSpace"})
