/*
 * Turns device input into interface events and keeps layout current. frame() reads touches, mouse
 * and keyboard in turn; a point is tested against drawOrder from front to back, the nearest
 * handler at or above the graphic is found, and deliver calls it. State between calls lives in
 * pointers_, keyed by finger, mouse or scripted pointer, and in focused_, the field being edited.
 * click, press and release drive the same press and release steps by object. lateFrame() places
 * tracked world-space canvases and then runs the layout over tracked components.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Engine.h"
#include "engine/scene/EngineServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

constexpr int kDriverClick = -3;  // the pointer of click(), apart from a press() being held

bool isHandler(const Component& c) {
  return dynamic_cast<const Selectable*>(&c) || dynamic_cast<const EventTrigger*>(&c);
}

// interactable isn't asked about here, so an element with it off still receives events and keeps
// them from its parents.
bool takesEvents(const Component& c) { return isHandler(c) && c.isActiveAndEnabled() && !c.isDestroyPending(); }

// A handler that would do something with a click: an event trigger, or an interactable element.
bool reactsToClick(const GameObject& target) {
  for (const auto& c : target.components()) {
    if (!takesEvents(*c)) continue;
    const auto* selectable = dynamic_cast<const Selectable*>(c.get());
    if (!selectable || selectable->interactable) return true;
  }
  return false;
}

// Unlike takesEvents this accepts a disabled handler, so that clickTarget can name it as the
// cause.
const Component* firstHandler(const GameObject& object) {
  for (const auto& c : object.components())
    if (isHandler(*c) && !c->isDestroyPending()) return c.get();
  return nullptr;
}

// A disabled canvas on the element or above it hides the element.
bool underDisabledCanvas(const GameObject& element) {
  for (const Transform* t = &element.transform(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().getComponent<Canvas>(); c && !c->enabled()) return true;
  return false;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  // A scene's layout is in place before its first frame's callbacks read positions.
  engine_.addSceneLoadedListener([this](const std::string&) { lateFrame(); });
}

UiSystem& UiSystem::of(Engine& engine) { return EngineServices::of<UiSystem>(engine); }
UiSystem* UiSystem::find(const Engine& engine) { return EngineServices::find<UiSystem>(engine); }

// ---- drawing order and hit testing ----------------------------------------------------------

namespace {

// Adds the visible graphics below `root`, back to front, clipped by the masks they lie in.
// `rectOf` gives a graphic's rectangle in the units of the canvas drawn.
template <class RectOf>
void collectGraphics(GameObject& root, int sortOrder, std::vector<UiDrawItem>& items, RectOf rectOf) {
  // sort and clip are passed by value: a nested canvas or mask changes them for its own subtree
  // and not for siblings.
  std::function<void(GameObject&, int, bool, std::optional<Rect>)> visit = [&](GameObject& o, int sort, bool isRoot,
                                                                               std::optional<Rect> clip) {
    if (!o.activeSelf() || o.isDestroyPending()) return;
    if (const Canvas* nested = o.getComponent<Canvas>(); nested && !isRoot) {
      // Drops the canvas's whole subtree, not just its own graphics.
      if (!nested->enabled()) return;
      if (nested->overrideSorting) sort = nested->sortOrder;
    }
    // Nested masks intersect. Found before the components are visited, the mask also clips
    // graphics on its own object.
    if (const RectMask* mask = o.getComponent<RectMask>(); mask && mask->enabled())
      if (const auto area = rectOf(o)) clip = clip ? clip->clippedTo(*area) : *area;
    // A graphic with no area left inside the clip is omitted, so it can be neither drawn nor hit.
    auto shows = [&](const Rect& r) {
      if (!clip) return true;
      const Rect part = r.clippedTo(*clip);
      return part.width > 0 && part.height > 0;
    };
    // An object's own graphics go in before its children's, which therefore draw on top.
    for (const auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && !g->isDestroyPending())
        if (const auto rect = rectOf(o); rect && shows(*rect)) items.push_back({g, *rect, sort, clip});
    for (Transform* child : o.transform().children()) visit(child->gameObject(), sort, false, clip);
  };
  visit(root, sortOrder, true, std::nullopt);
}

bool isDrawnRoot(const Canvas& canvas) {
  return canvas.isRootCanvas() && canvas.isActiveAndEnabled() && !canvas.isDestroyPending();
}

}  // namespace

std::vector<UiDrawItem> UiSystem::drawOrder() const {
  std::vector<UiDrawItem> items;
  for (Canvas* canvas : engine_.findObjectsOfType<Canvas>())
    if (isDrawnRoot(*canvas) && !canvas->isWorldSpace())
      collectGraphics(canvas->gameObject(), canvas->sortOrder, items,
                      [](const GameObject& o) { return RectTransform::screenRectOf(o); });
  // Has to be stable: graphics with equal sortOrder keep the hierarchy order in which they were
  // collected.
  std::stable_sort(items.begin(), items.end(),
                   [](const UiDrawItem& a, const UiDrawItem& b) { return a.sortOrder < b.sortOrder; });
  return items;
}

std::vector<WorldCanvasDraw> UiSystem::worldCanvases() const {
  std::vector<WorldCanvasDraw> out;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* canvas = ref.get();
    if (!canvas || canvas->renderMode != CanvasRenderMode::WorldSpace || !isDrawnRoot(*canvas)) continue;
    WorldCanvasDraw draw{canvas, canvas->transform().localToWorldMatrix(), {}};
    // Items here are in canvas units, and the matrix takes them to the world. Sorting stays within
    // this canvas, so its own sortOrder isn't used and it starts at 0.
    collectGraphics(canvas->gameObject(), 0, draw.items,
                    [](const GameObject& o) { return RectTransform::canvasRectOf(o); });
    std::stable_sort(draw.items.begin(), draw.items.end(),
                     [](const UiDrawItem& a, const UiDrawItem& b) { return a.sortOrder < b.sortOrder; });
    out.push_back(std::move(draw));
  }
  return out;
}

GameObject* UiSystem::raycast(Vec2 point) const {
  const auto items = drawOrder();
  // From the front backwards, so the first match is the topmost. A graphic with raycastTarget off
  // lets the point through, and so does a part cut away by a mask.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->graphic->raycastTarget && it->screenRect.contains(point) && (!it->clip || it->clip->contains(point)))
      return &it->graphic->gameObject();
  return nullptr;
}

GameObject* UiSystem::handlerFor(GameObject* from) {
  // Starts with the object itself, so a picture inside a button leads to the button unless it has
  // a handler of its own.
  for (GameObject* o = from; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    for (const auto& c : o->components())
      if (takesEvents(*c)) return o;
  return nullptr;
}

GameObject* UiSystem::handlerAt(Vec2 point) const { return handlerFor(raycast(point)); }

// A scroll view is found through a graphic hit at the point; empty space with no raycast target
// inside it finds none.
ScrollRect* UiSystem::scrollRectAt(Vec2 point) const {
  for (GameObject* o = raycast(point); o;
       o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    if (auto* scroll = o->getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled()) return scroll;
  return nullptr;
}

// ---- pointer events -------------------------------------------------------------------------

void UiSystem::deliver(GameObject& target, PointerEvent event) {
  // Handlers are gathered first because a callback may add or remove components while the list is
  // being walked.
  std::vector<Component*> handlers;
  for (const auto& c : target.components())
    if (takesEvents(*c)) handlers.push_back(c.get());
  Engine& engine = target.engine();
  for (Component* c : handlers) {
    if (!c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
    engine.safeCall(*c, [&] {
      if (auto* s = dynamic_cast<Selectable*>(c)) {
        switch (event) {
          case PointerEvent::Enter: s->pointerEnter(); break;
          case PointerEvent::Exit: s->pointerExit(); break;
          case PointerEvent::Down: s->pointerDown(); break;
          case PointerEvent::Up: s->pointerUp(); break;
          case PointerEvent::Click: s->pointerClick(); break;
        }
      } else if (auto* t = dynamic_cast<EventTrigger*>(c)) {
        switch (event) {
          case PointerEvent::Enter: t->pointerEnter.invoke(); break;
          case PointerEvent::Exit: t->pointerExit.invoke(); break;
          case PointerEvent::Down: t->pointerDown.invoke(); break;
          case PointerEvent::Up: t->pointerUp.invoke(); break;
          case PointerEvent::Click: t->pointerClick.invoke(); break;
        }
      }
    });
  }
}

void UiSystem::updateHover(Pointer& p, GameObject* now) {
  GameObject* was = p.hovered.get();
  if (was == now) return;
  // Stored before either event goes out, so a callback that asks hovered() gets the new element;
  // Exit comes before Enter.
  p.hovered.reset(now);
  if (was) deliver(*was, PointerEvent::Exit);
  if (now) deliver(*now, PointerEvent::Enter);
}

// A press that moves far enough on a scroll view drags it; the element pressed is let go unclicked.
void UiSystem::dragTo(Pointer& p, Vec2 point) {
  // Uses p.position as the previous point, so callers must run dragTo before they store the new
  // one.
  if (ScrollRect* scroll = p.dragging.get()) {
    scroll->drag(point - p.position);
    return;
  }
  ScrollRect* candidate = p.dragCandidate.get();
  // Measured from the press rather than the last move, so slow movement adds up to a drag too.
  if (!candidate || glm::length(point - p.pressedAt) <= ScrollRect::kDragThreshold) return;
  if (GameObject* was = p.pressed.get()) {
    // Cleared before Up, which leaves releaseOver nothing to click when the pointer lifts.
    p.pressed.reset();
    deliver(*was, PointerEvent::Up);
  }
  p.dragging.reset(candidate);
  p.dragCandidate.reset();
  candidate->setDragging(true);
  // The first step covers the whole way since the press, so the content catches up with the
  // pointer.
  candidate->drag(point - p.pressedAt);
}

void UiSystem::endDrag(Pointer& p) {
  if (ScrollRect* scroll = p.dragging.get()) scroll->setDragging(false);
  p.dragging.reset();
  p.dragCandidate.reset();
}

ScrollRect* UiSystem::dragging(int pointer) const {
  // Looks up with find because operator[] would add an entry for an unknown pointer.
  auto it = pointers_.find(pointer);
  return it == pointers_.end() ? nullptr : it->second.dragging.get();
}

void UiSystem::scrollWheel(Vec2 point, Vec2 notches) {
  if (ScrollRect* scroll = scrollRectAt(point)) engine_.safeCall(*scroll, [&] { scroll->scrollWheel(notches); });
}

void UiSystem::pressOn(Pointer& p, GameObject* target) {
  // Set first so that it already holds this press's point when onEndEdit or Down callbacks run.
  eventPoint_ = p.position;
  // Pressing anywhere but the focused field ends its editing.
  if (InputField* field = focused(); field && target != &field->gameObject()) focus(nullptr);
  p.pressed.reset(target);
  if (target) deliver(*target, PointerEvent::Down);
}

void UiSystem::releaseOver(Pointer& p, GameObject* under) {
  eventPoint_ = p.position;
  GameObject* was = p.pressed.get();
  // Taken out of the entry before the callbacks, so a press that starts inside one isn't wiped out
  // here.
  p.pressed.reset();
  if (!was) return;
  deliver(*was, PointerEvent::Up);
  // A click needs the release over the element that took the press; sliding off gives Up alone.
  if (under == was) deliver(*was, PointerEvent::Click);
}

void UiSystem::pointerMove(Vec2 point, int pointer) {
  Pointer& p = pointers_[pointer];
  dragTo(p, point);
  p.position = point;
  updateHover(p, handlerAt(point));
}

void UiSystem::pointerDown(Vec2 point, int pointer) {
  Pointer& p = pointers_[pointer];
  p.position = point;
  GameObject* target = handlerAt(point);
  // Hover is updated first so that a finger's new element gets Enter before Down.
  updateHover(p, target);
  endDrag(p);
  p.pressedAt = point;
  p.dragCandidate.reset(scrollRectAt(point));
  pressOn(p, target);
}

void UiSystem::pointerUp(Vec2 point, int pointer) {
  Pointer& p = pointers_[pointer];
  // A last move is counted before the release, so a quick flick past the threshold scrolls instead
  // of clicking.
  dragTo(p, point);
  p.position = point;
  endDrag(p);
  GameObject* under = handlerAt(point);
  releaseOver(p, under);
  if (pointer == kMouse) return updateHover(p, under);
  updateHover(p, nullptr);  // a lifted finger hovers nothing
  // Must come last, since erasing the entry ends the life of p.
  pointers_.erase(pointer);
}

GameObject* UiSystem::hovered(int pointer) const {
  auto it = pointers_.find(pointer);
  return it == pointers_.end() ? nullptr : it->second.hovered.get();
}

GameObject* UiSystem::pressed(int pointer) const {
  auto it = pointers_.find(pointer);
  return it == pointers_.end() ? nullptr : it->second.pressed.get();
}

// ---- clicks by object -----------------------------------------------------------------------

namespace {
Vec2 centreOf(const GameObject& element) {
  const auto r = RectTransform::screenRectOf(element);
  return r ? r->center() : Vec2{0, 0};
}
}  // namespace

// Explains in words why a click is refused; an empty result means target has been set. The early
// refusals leave target untouched.
std::string UiSystem::clickTarget(GameObject& element, GameObject*& target) const {
  const std::string name = "'" + element.path() + "'";
  if (element.isDestroyPending()) return name + " is being destroyed";
  if (!element.activeInHierarchy()) return name + " is inactive";
  if (underDisabledCanvas(element)) return name + " is on a disabled canvas";
  target = handlerFor(&element);
  // A disabled handler on the element itself is refused by name; otherwise the click would quietly
  // go to a parent's handler.
  if (const Component* own = firstHandler(element); own && target != &element)
    return name + ": its " + own->type().name + " is disabled";
  if (!target) return name + " has nothing to click (no Button, Toggle, InputField or EventTrigger)";
  if (!reactsToClick(*target)) {
    // Can't be null: handlerFor chose this object because it has a handler.
    const Component* handler = firstHandler(*target);
    return "'" + target->path() + "': its " + handler->type().name + " is not interactable";
  }
  return {};
}

// Goes straight to press and release with no hit test, so an element covered by another is still
// clicked; hover stays unchanged.
std::string UiSystem::click(GameObject& element) {
  GameObject* target = nullptr;
  if (std::string refused = clickTarget(element, target); !refused.empty()) return refused;
  Pointer& p = pointers_[kDriverClick];
  p.position = centreOf(element);
  pressOn(p, target);
  releaseOver(p, target);
  return {};
}

std::string UiSystem::press(GameObject& element) {
  GameObject* target = nullptr;
  if (std::string refused = clickTarget(element, target); !refused.empty()) return refused;
  Pointer& p = pointers_[kScripted];
  // An earlier press is released first, and before the position changes, so its events carry its
  // own point.
  if (p.pressed) release();
  p.position = centreOf(element);
  pressOn(p, target);
  return {};
}

std::string UiSystem::release() {
  Pointer& p = pointers_[kScripted];
  GameObject* was = p.pressed.get();
  if (!was) return "nothing is pressed";
  // Released over the element only if it is still there to be released over.
  releaseOver(p, was->activeInHierarchy() && handlerFor(was) == was ? was : nullptr);
  return {};
}

// ---- focus and text entry -------------------------------------------------------------------

void UiSystem::focus(InputField* field) {
  InputField* was = focused_.get();
  if (was == field) return;
  // The new field is in place before onEndEdit goes out, so a listener that moves the focus again
  // isn't overwritten.
  focused_.reset(field);
  if (field) field->focused_ = true;
  if (was) {
    was->focused_ = false;
    was->onEndEdit.invoke();
  }
}

void UiSystem::forgetFocus(InputField& field) {
  // Compares first so that a field switched off can't clear another's focus; onEndEdit isn't
  // fired.
  if (focused_.get() == &field) focused_.reset();
}

void UiSystem::typeText(std::string_view utf8) {
  if (InputField* field = focused()) field->insertText(utf8);
}

void UiSystem::backspace() {
  if (InputField* field = focused()) field->backspace();
}

void UiSystem::submit() {
  if (InputField* field = focused()) field->submit();
}

// ---- device input ---------------------------------------------------------------------------

void UiSystem::frame() {
  // Pointers come before the keyboard, so keys go to a field focused in this same frame.
  readTouches();
  readMouse();
  readKeyboard();
}

void UiSystem::readTouches() {
  const std::vector<Touch> touches = engine_.input().touches();
  for (const Touch& t : touches) {
    const bool known = pointers_.count(t.fingerId) != 0;
    switch (t.phase) {
      case TouchPhase::Began: pointerDown(t.position, t.fingerId); break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        // A finger first seen in mid-touch is treated as just pressed, since no entry exists for
        // it.
        if (known) pointerMove(t.position, t.fingerId);
        else pointerDown(t.position, t.fingerId);
        break;
      case TouchPhase::Ended:
        if (!known) pointerDown(t.position, t.fingerId);  // a tap begun and ended within one frame
        pointerUp(t.position, t.fingerId);
        break;
    }
  }
}

void UiSystem::readMouse() {
  const Input& input = engine_.input();
  const Vec2 m = input.mousePosition();
  // Until the mouse moves or clicks, its resting position causes no hover.
  if (m != lastMouse_) mouseSeen_ = true;
  lastMouse_ = m;
  // The devices as they are: an overlay that holds the game's input is itself UI, clicked like the rest.
  const bool down = input.deviceKeyDown(Key::Mouse0);
  const bool up = input.deviceKeyUp(Key::Mouse0);
  // Down and up may both be set in one frame; handled in this order they make a full click.
  if (down) {
    mouseSeen_ = true;
    pointerDown(m, kMouse);
  }
  if (up) pointerUp(m, kMouse);
  // Runs even for a still mouse, so hover follows elements that move or vanish beneath it.
  if (!down && !up && mouseSeen_) pointerMove(m, kMouse);
  if (const Vec2 wheel = input.deviceScrollDelta(); wheel != Vec2{0, 0}) scrollWheel(m, wheel);
}

// ---- after the late per-frame callbacks -----------------------------------------------------

void UiSystem::track(Component& component) {
  if (auto* canvas = dynamic_cast<Canvas*>(&component)) canvases_.emplace_back(canvas);
  else layouts_.emplace_back(&component);
}

void UiSystem::untrack(Component& component) {
  // Also sweeps out references whose components are gone.
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c.get() == &component; });
  std::erase_if(layouts_, [&](const Ref<Component>& c) { return !c || c.get() == &component; });
}

void UiSystem::lateFrame() {
  const std::vector<Ref<Canvas>> canvases = canvases_;  // a placement's callbacks may enable others
  for (const Ref<Canvas>& ref : canvases)
    if (Canvas* canvas = ref.get(); canvas && canvas->renderMode == CanvasRenderMode::WorldSpace &&
                                    canvas->isActiveAndEnabled())
      engine_.safeCall(*canvas, [&] { canvas->placeInWorld(); });
  layout();
}

namespace {

int depthOf(const GameObject& o) {
  int depth = 0;
  for (const Transform* t = o.transform().parent(); t; t = t->parent()) ++depth;
  return depth;
}

}  // namespace

// Deepest first, so that a child's size is fitted before its parent's group places it. Twice:
// a group that stretches its children changes their sizes, which their own groups then use.
void UiSystem::layout() {
  if (layouts_.empty()) return;
  std::vector<GameObject*> laidOut;
  for (const Ref<Component>& c : layouts_)
    if (c && c->isActiveAndEnabled() && !c->isDestroyPending()) laidOut.push_back(&c->gameObject());
  // Sorted by address just so unique can drop objects tracked through several components; the
  // order that counts is made below.
  std::sort(laidOut.begin(), laidOut.end());
  laidOut.erase(std::unique(laidOut.begin(), laidOut.end()), laidOut.end());
  std::vector<std::pair<int, GameObject*>> order;
  for (GameObject* o : laidOut) order.push_back({depthOf(*o), o});
  // instanceId settles equal depths, so the order doesn't depend on addresses.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second->instanceId() < b.second->instanceId();
  });
  for (int round = 0; round < 2; ++round)
    for (const auto& [depth, o] : order) {
      // The fitter goes first so that the group places its children within the fitted size.
      if (auto* fitter = o->getComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled())
        engine_.safeCall(*fitter, [&] { fitter->fit(); });
      if (auto* group = o->getComponent<LayoutGroup>(); group && group->isActiveAndEnabled())
        engine_.safeCall(*group, [&] { group->layoutChildren(); });
    }
}

void UiSystem::readKeyboard() {
  if (!focused()) return;
  const Input& input = engine_.input();
  // Backspace first: submit gives up the focus, after which nothing would be deleted.
  if (input.getKeyDown(Key::Backspace)) backspace();
  if (input.getKeyDown(Key::Return)) submit();
}

}  // namespace engine
