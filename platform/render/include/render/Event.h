#pragma once
// Device input as plain data. Keys are translated from the physical key position (the SDL scancode)
// into Torvane's own Key enum, so W-A-S-D stay where they are on any keyboard layout; the raw SDL
// scancode and keycode ride along for anything the enum does not name. Typed characters arrive
// separately as TextInput events. Positions are in drawable pixels, origin top-left.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace render {

enum class Key : std::uint16_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Escape, Enter, Tab, Backspace, Space, Minus, Equals, LeftBracket, RightBracket, Backslash,
  Semicolon, Apostrophe, Grave, Comma, Period, Slash, CapsLock,
  PrintScreen, Pause, Insert, Delete, Home, End, PageUp, PageDown,
  Right, Left, Down, Up,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter, KeypadPeriod,
  LeftCtrl, LeftShift, LeftAlt, LeftSuper, RightCtrl, RightShift, RightAlt, RightSuper,
  Count
};

// Lower-case names: "a", "0", "f3", "space", "left shift", "up", "keypad 5", "escape", …
std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);  // letter case ignored

enum class MouseButton : std::uint8_t { Left, Middle, Right, X1, X2 };

// In the layout of a common console pad: South is the bottom face button.
enum class GamepadButton : std::uint8_t {
  South, East, West, North, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Other
};
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

enum class EventType : std::uint8_t {
  Quit,
  KeyDown, KeyUp, TextInput,
  MouseMotion, MouseButtonDown, MouseButtonUp, MouseWheel,
  GamepadAdded, GamepadRemoved, GamepadButtonDown, GamepadButtonUp, GamepadAxisMotion,
  FingerDown, FingerUp, FingerMotion,
  WindowResized, FocusGained, FocusLost
};

// Modifier bits held with a key.
enum Modifier : std::uint8_t { kShift = 1, kCtrl = 2, kAlt = 4, kSuper = 8 };

// One input event; only the fields of its type are meaningful.
struct Event {
  EventType type = EventType::Quit;
  // Keys
  Key key = Key::Unknown;
  int scancode = 0;  // SDL_Scancode
  int keycode = 0;   // SDL_Keycode
  bool repeat = false;
  std::uint8_t modifiers = 0;
  // TextInput: UTF-8
  std::string text;
  // Mouse: position and, for motion, the relative movement (valid in relative mode too); wheel
  // steps in dx (right positive) and dy (away from the user positive).
  float x = 0, y = 0, dx = 0, dy = 0;
  MouseButton button = MouseButton::Left;
  bool fromTouch = false;  // a mouse event the system made up from a finger
  // Gamepads: `gamepad` is the pad's instance id; axis values −1..1 (triggers 0..1)
  int gamepad = -1;
  GamepadButton gamepadButton = GamepadButton::Other;
  GamepadAxis axis = GamepadAxis::LeftX;
  float value = 0;
  // Fingers: x, y, dx, dy in pixels; `finger` identifies the touch across its events
  std::int64_t finger = 0;
  float pressure = 0;
  // WindowResized: the new drawable size in pixels
  int width = 0, height = 0;
};

}  // namespace render
