#pragma once
// The engine's UI event handling (one per engine, see EngineServices): the drawing order of UI
// elements, hit testing, pointer presses and clicks, and the keyboard focus of input fields.
//
// Screen points are pixels with the origin at the top-left corner and Y down, as the window
// reports the pointer. Each frame, at the start of the per-frame phase, the service reads the
// engine's input: the mouse (position and Mouse0) and touches (one pointer per finger), so real
// devices and scripted input take the same road. Tests and the automation driver can also call
// the pointer operations directly, or click an element by object.
//
// A press goes to the topmost raycast-target graphic under the point (by canvas sort order, then
// drawing order: children over parents, later siblings over earlier ones; only active, enabled
// elements of enabled canvases), then to the nearest object from there up that has an active,
// enabled Button, Toggle, InputField or EventTrigger. Anything covering an element takes its
// presses, handler or not. A click is a press and a release on the same element. Elements below a
// RectMask are hit only inside the mask. A press on a scroll view that moves beyond
// ScrollRect::kDragThreshold becomes a drag of the nearest scroll view above the element pressed,
// and the press is let go without a click; the mouse wheel scrolls the scroll view under the mouse.
//
// After the late per-frame callbacks of every frame (and once a scene has loaded) the service
// places world-space canvases (Canvas.h) and lays out the layout groups (LayoutGroup.h).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/scene/Rect.h"

namespace engine {

class Canvas;
class Engine;
class Graphic;
class InputField;

struct UiDrawItem {
  Graphic* graphic;
  Rect screenRect;  // pixels, origin top-left; for world-space canvases, canvas units (Y up)
  int sortOrder;
  std::optional<Rect> clip;  // the masks above it, in the same units as screenRect
};

// A world-space canvas as it is drawn: its elements in its own units, and where those lie.
struct WorldCanvasDraw {
  Canvas* canvas;
  Mat4 canvasToWorld;  // canvas units (X right, Y up, Z 0) to world space
  std::vector<UiDrawItem> items;  // back to front
};

class ScrollRect;

enum class PointerEvent { Enter, Exit, Down, Up, Click };

class UiSystem {
 public:
  static constexpr int kMouse = -1;
  static constexpr int kScripted = -2;  // the pointer of press() and release()

  explicit UiSystem(Engine& engine);
  static UiSystem& of(Engine& engine);
  static UiSystem* find(const Engine& engine);

  // Visible UI graphics of the screen-space canvases, back to front.
  std::vector<UiDrawItem> drawOrder() const;
  // Visible world-space canvases with their graphics.
  std::vector<WorldCanvasDraw> worldCanvases() const;
  // The object of the topmost raycast-target graphic under the point, or none.
  GameObject* raycast(Vec2 point) const;
  // The object that takes pointer events at the point, or none.
  GameObject* handlerAt(Vec2 point) const;
  // The nearest object from `from` up that has an active, enabled handler.
  static GameObject* handlerFor(GameObject* from);

  // Pointer input (id kMouse for the mouse, else a finger id).
  void pointerMove(Vec2 point, int pointer = kMouse);
  void pointerDown(Vec2 point, int pointer = kMouse);
  void pointerUp(Vec2 point, int pointer = kMouse);
  // Where the pointer of the event being delivered stands, in screen pixels: what a handler that
  // tells parts of its element apart (the links of a text) looks at. A click or press by object
  // (click(), press()) stands at the centre of the element.
  Vec2 eventPoint() const { return eventPoint_; }
  GameObject* hovered(int pointer = kMouse) const;
  GameObject* pressed(int pointer = kMouse) const;
  // The scroll view a pointer is dragging, or none.
  ScrollRect* dragging(int pointer = kMouse) const;
  // Mouse wheel notches at a point (y > 0 rolled away from the user): to the scroll view there.
  void scrollWheel(Vec2 point, Vec2 notches);
  // The nearest active, enabled scroll view from the element under the point up, or none.
  ScrollRect* scrollRectAt(Vec2 point) const;

  // What a real click on the element does (press, release, click on its handler), wherever it
  // is drawn. Returns an empty text when clicked, else why not: the element is inactive, its
  // handler disabled or not interactable, its canvas disabled, or it has nothing to click.
  std::string click(GameObject& element);
  // A press on the element that is held until release() (hold-to-interact buttons).
  std::string press(GameObject& element);
  std::string release();

  // Keyboard focus and text entry (the front end passes typed text here).
  InputField* focused() const { return focused_.get(); }
  void focus(InputField* field);  // the field losing the focus ends its editing
  void forgetFocus(InputField& field);
  void typeText(std::string_view utf8);
  void backspace();
  void submit();

  // One frame of device input; run by the engine's service step.
  void frame();
  // Places world-space canvases, then lays out; run after the late per-frame callbacks.
  void lateFrame();
  // Lays out every active layout group and content size fitter now, children's before parents'.
  void layout();
  // Canvases, layout groups and content size fitters tell the service while they are enabled, so
  // that its late step need not search the scene.
  void track(Component& component);
  void untrack(Component& component);

 private:
  struct Pointer {
    Vec2 position{0, 0};
    Ref<GameObject> hovered;
    Ref<GameObject> pressed;
    Vec2 pressedAt{0, 0};
    Ref<ScrollRect> dragCandidate;  // the scroll view under the press, until it drags or lets go
    Ref<ScrollRect> dragging;
  };

  static void deliver(GameObject& target, PointerEvent event);
  std::string clickTarget(GameObject& element, GameObject*& target) const;
  void updateHover(Pointer& p, GameObject* now);
  void pressOn(Pointer& p, GameObject* target);
  void releaseOver(Pointer& p, GameObject* under);
  void dragTo(Pointer& p, Vec2 point);
  void endDrag(Pointer& p);
  void readTouches();
  void readMouse();
  void readKeyboard();

  Engine& engine_;
  std::vector<Ref<Canvas>> canvases_;      // enabled, in the order they were enabled
  std::vector<Ref<Component>> layouts_;    // enabled layout groups and fitters
  std::map<int, Pointer> pointers_;
  Ref<InputField> focused_;
  bool mouseSeen_ = false;  // the mouse counts once it has moved or pressed
  Vec2 lastMouse_{0, 0};
  Vec2 eventPoint_{0, 0};
};

}  // namespace engine
