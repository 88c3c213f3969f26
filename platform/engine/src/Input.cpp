/*
 * Turns queued device events into key, mouse, scroll and touch state that stays steady between
 * samples. The queue functions only store events; sample() applies them in order and works out
 * which keys went down or up. Buttons are names bound to lists of keys, and axes combine buttons
 * or mouse movement with analog values. While an overlay holds the input, mouse axes read zero and
 * analog values are left out.
 */
#include "engine/Input.h"

#include "engine/KeyMap.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by the numeric value of Key, so the order must match the enum. The assertion below
// checks only the count.
constexpr std::string_view kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7",
    "Alpha8", "Alpha9", "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl",
    "RightControl", "LeftAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "F1", "F2", "F3", "F12",
    "Mouse0", "Mouse1", "Mouse2", "PadSouth", "PadEast", "PadWest", "PadNorth", "PadBack", "PadGuide", "PadStart",
    "PadLeftStick", "PadRightStick", "PadLeftShoulder", "PadRightShoulder", "PadUp", "PadDown", "PadLeft",
    "PadRight", "PadLeftTrigger", "PadRightTrigger"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
  // Starts at 1 so that "None" is not accepted as a key name.
  for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return std::nullopt;
}

std::string_view keyName(Key key) { return kKeyNames[static_cast<std::size_t>(key)]; }

Input::Input() {
  for (auto& [name, keys] : KeyMap::defaultButtons()) bindButton(name, keys);
}

// Replaces the button's earlier keys instead of adding to them.
void Input::bindButton(std::string name, std::vector<Key> keys) { buttons_[std::move(name)] = std::move(keys); }

float Input::getAxis(std::string_view axis) const {
  float keys = 0;
  // Opposite directions held together cancel to 0.
  if (axis == "Horizontal") keys = (getButton("MoveRight") ? 1.f : 0.f) - (getButton("MoveLeft") ? 1.f : 0.f);
  else if (axis == "Vertical") keys = (getButton("MoveForward") ? 1.f : 0.f) - (getButton("MoveBack") ? 1.f : 0.f);
  else if (axis == "Mouse X") keys = heldByOverlay() ? 0.f : mouseDelta_.x;
  else if (axis == "Mouse Y") keys = heldByOverlay() ? 0.f : mouseDelta_.y;
  if (heldByOverlay()) return keys;
  auto analog = analog_.find(axis);
  const float value = keys + (analog != analog_.end() ? analog->second : 0.f);
  // With MoveRight held and an analog value of 0.5, the sum 1.5 becomes 1. Mouse movement is a
  // distance per sample, so it is not limited.
  return (axis == "Mouse X" || axis == "Mouse Y") ? value : std::clamp(value, -1.f, 1.f);
}

namespace {
template <class Pred>
bool anyKey(const std::map<std::string, std::vector<Key>, std::less<>>& buttons, std::string_view name, Pred pred) {
  auto it = buttons.find(name);
  // An unbound name counts as not pressed.
  return it != buttons.end() && std::any_of(it->second.begin(), it->second.end(), pred);
}
}  // namespace

bool Input::getButton(std::string_view b) const { return anyKey(buttons_, b, [this](Key k) { return getKey(k); }); }
bool Input::getButtonDown(std::string_view b) const { return anyKey(buttons_, b, [this](Key k) { return getKeyDown(k); }); }
bool Input::getButtonUp(std::string_view b) const { return anyKey(buttons_, b, [this](Key k) { return getKeyUp(k); }); }

void Input::queueKey(Key k, bool pressed) { queue_.push_back({Event::KeyEvent, k, pressed}); }
void Input::queueMouseMove(Vec2 position, Vec2 delta) {
  Event e{Event::MouseMove};
  e.position = position;
  e.delta = delta;
  queue_.push_back(e);
}
void Input::queueScroll(Vec2 notches) {
  Event e{Event::Scroll};
  e.delta = notches;
  queue_.push_back(e);
}
void Input::queueTouch(Touch touch) {
  Event e{Event::TouchEvent};
  e.touch = touch;
  queue_.push_back(e);
}
// Takes effect at once, without the queue, and lasts until set again or cleared by releaseAll().
void Input::setAnalogAxis(std::string_view axis, float value) { analog_[std::string(axis)] = value; }
void Input::queueGamepadUse() { queue_.push_back({Event::GamepadUse}); }

// The pointer serves only as an identity. Holding twice with the same one counts once, so a single
// release undoes it.
void Input::holdForOverlay(const void* overlay) {
  if (std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end()) overlays_.push_back(overlay);
}

void Input::releaseOverlay(const void* overlay) { std::erase(overlays_, overlay); }

// Releases go through the queue, so held keys get a normal up edge at the next sample(), while
// analog values drop to nothing immediately.
void Input::releaseAll() {
  for (std::size_t i = 0; i < kKeys; ++i)
    if (held_[i]) queueKey(static_cast<Key>(i), false);
  analog_.clear();
}

namespace {
bool isMouseButton(Key k) { return k == Key::Mouse0 || k == Key::Mouse1 || k == Key::Mouse2; }
}  // namespace

void Input::sample() {
  // Edges and deltas last for one sample, so calling this again with an empty queue wipes them.
  // held_ carries over.
  down_.fill(false);
  up_.fill(false);
  upUnseen_.fill(false);
  downUnseen_.fill(false);
  mouseDelta_ = {0, 0};
  scrollDelta_ = {0, 0};
  // An ended touch stays readable for one sample and is dropped at the start of the next. The
  // others count as stationary unless a new event says otherwise.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Event::KeyEvent: {
        const std::size_t i = idx(e.key);
        // A repeated press of a held key makes no new down edge. A press and release in the same
        // batch set both down_ and up_ and leave held_ false.
        if (e.pressed && !held_[i]) {
          down_[i] = true;
          // Remembers who owned the press until the release, so a key pressed under an overlay
          // that closes before the key is let go still has its release marked unseen.
          overlayPressed_[i] = heldByOverlay() || (mouseButtonsForUi && isMouseButton(e.key));
          downUnseen_[i] = overlayPressed_[i];
        }
        if (!e.pressed && held_[i]) {
          up_[i] = true;
          upUnseen_[i] = overlayPressed_[i];
          overlayPressed_[i] = false;
        }
        held_[i] = e.pressed;
        // Presses decide which device is in use; releases leave it alone.
        if (e.pressed) gamepadInUse_ = isGamepadKey(e.key);
        break;
      }
      case Event::MouseMove:
        // An event with no movement and an unchanged position does not take over from the gamepad.
        if (e.delta.x != 0 || e.delta.y != 0 || e.position.x != mouse_.x || e.position.y != mouse_.y) gamepadInUse_ = false;
        mouse_ = e.position;
        mouseDelta_ += e.delta;
        break;
      case Event::Scroll: scrollDelta_ += e.delta; break;
      case Event::GamepadUse: gamepadInUse_ = true; break;
      case Event::TouchEvent: {
        gamepadInUse_ = false;
        // The latest event for a finger replaces its earlier state; a new finger is added.
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.touch.fingerId; });
        if (it == touches_.end()) touches_.push_back(e.touch);
        else *it = e.touch;
        break;
      }
    }
  }
  queue_.clear();
}

}  // namespace engine
