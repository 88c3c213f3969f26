#pragma once
// Input state of one frame: keys, mouse buttons, axes, named buttons, pointer and touches.
// Devices (the window) and scripted sources (tests, the driver) queue events; the engine applies
// them when it samples input at the start of a frame.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class Key {
  None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow, F1, F2, F3, F12,
  Mouse0, Mouse1, Mouse2,
  // A gamepad's buttons and triggers (the key map's "gamepad" part names them).
  PadSouth, PadEast, PadWest, PadNorth, PadBack, PadGuide, PadStart, PadLeftStick, PadRightStick,
  PadLeftShoulder, PadRightShoulder, PadUp, PadDown, PadLeft, PadRight, PadLeftTrigger, PadRightTrigger,
  Count
};
std::optional<Key> keyFromName(std::string_view name);
std::string_view keyName(Key key);
inline bool isGamepadKey(Key key) { return key >= Key::PadSouth && key <= Key::PadRightTrigger; }

enum class TouchPhase { Began, Moved, Stationary, Ended };
struct Touch {
  int fingerId;
  Vec2 position;
  TouchPhase phase;
};

class Input {
 public:
  Input();

  // While an overlay holds the input (below) these read as nothing pressed, and a key pressed
  // while it held them stays its own until released.
  bool getKey(Key k) const { return !heldByOverlay() && held_[idx(k)] && !overlayPressed_[idx(k)]; }
  bool getKeyDown(Key k) const { return !heldByOverlay() && down_[idx(k)] && !downUnseen_[idx(k)]; }
  bool getKeyUp(Key k) const { return !heldByOverlay() && up_[idx(k)] && !upUnseen_[idx(k)]; }
  // "Horizontal", "Vertical" (the buttons "MoveRight"/"MoveLeft" and "MoveForward"/"MoveBack", and
  // analog sticks), "Mouse X", "Mouse Y" (pointer motion).
  float getAxis(std::string_view axis) const;
  // Named buttons ("Jump", "Fire1", "Fire2", "Submit", "Cancel", "Crouch", "Run", "Reload", "Use",
  // "Pause", "NextWeapon", "Grenade", "MenuUp"…; engine/KeyMap.h has the whole list).
  bool getButton(std::string_view button) const;
  bool getButtonDown(std::string_view button) const;
  bool getButtonUp(std::string_view button) const;
  // Pointer and touch positions are in pixels with the origin at the top-left corner, Y down.
  Vec2 mousePosition() const { return mouse_; }
  // Mouse wheel notches this frame: y > 0 rolled away from the user, x > 0 to the right.
  Vec2 mouseScrollDelta() const { return heldByOverlay() ? Vec2{0, 0} : scrollDelta_; }
  const std::vector<Touch>& touches() const { return touches_; }
  // True from a gamepad's button or stick until a key, the mouse or a touch is used again: what
  // the game names in its key hints.
  bool gamepadInUse() const { return gamepadInUse_; }

  // ---- an overlay in front of the whole game ------------------------------------------------
  // A full-screen overlay (an ad over the game) takes the input while it is in front: for the game,
  // keys, buttons, axes and the wheel read as untouched until the last holder lets go (and a key
  // pressed meanwhile until it is released). The pointer's
  // position and touches still reach the UI, where the overlay covers everything below it; the UI
  // and the overlay read the devices through the device* queries, which no overlay hides.
  void holdForOverlay(const void* overlay);
  // While set, the mouse buttons are the UI's (a game that captures the pointer for play has it
  // free: a briefing, a cutscene, a pause waits for a click): for the game a mouse button pressed
  // meanwhile reads as untouched until it is released, so that a click on a button is not also a
  // shot. The UI reads the device as it is.
  bool mouseButtonsForUi = false;
  void releaseOverlay(const void* overlay);
  bool heldByOverlay() const { return !overlays_.empty(); }
  bool deviceKey(Key k) const { return held_[idx(k)]; }
  bool deviceKeyDown(Key k) const { return down_[idx(k)]; }
  bool deviceKeyUp(Key k) const { return up_[idx(k)]; }
  Vec2 deviceScrollDelta() const { return scrollDelta_; }

  // ---- sources ------------------------------------------------------------------------------
  void queueKey(Key k, bool pressed);
  void queueMouseMove(Vec2 position, Vec2 delta = {0, 0});
  void queueScroll(Vec2 notches);
  void queueTouch(Touch touch);
  // Analog value of an axis from a stick or an on-screen joystick, added to the keys' value.
  void setAnalogAxis(std::string_view axis, float value);
  // A gamepad was used (a stick moved past its dead zone, a button pressed).
  void queueGamepadUse();
  // Binds a named button to keys (the key map of the settings file).
  void bindButton(std::string name, std::vector<Key> keys);
  void releaseAll();

  // Applies the queued events: the engine calls this once at the start of each frame.
  void sample();

 private:
  static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
  struct Event {
    enum Kind { KeyEvent, MouseMove, Scroll, TouchEvent, GamepadUse } kind;
    Key key = Key::None;
    bool pressed = false;
    Vec2 position{0, 0}, delta{0, 0};
    Touch touch{};
  };
  static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kKeys> overlayPressed_{};  // went down while an overlay held the input
  std::array<bool, kKeys> upUnseen_{};        // this frame's release of such a key
  std::array<bool, kKeys> downUnseen_{};      // this frame's press of such a key (released or not)
  std::vector<Event> queue_;
  std::map<std::string, float, std::less<>> analog_;
  std::map<std::string, std::vector<Key>, std::less<>> buttons_;
  Vec2 mouse_{0, 0}, mouseDelta_{0, 0}, scrollDelta_{0, 0};
  std::vector<Touch> touches_;
  std::vector<const void*> overlays_;
  bool gamepadInUse_ = false;
};

}  // namespace engine
