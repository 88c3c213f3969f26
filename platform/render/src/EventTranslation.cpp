/*
 * Turns one SDL event at a time into the engine's own Event, or into nothing when the event has no
 * counterpart. translateEvent picks the case by event type and hands keys, touches and window
 * changes to small helpers. Nothing is kept between calls: the pixel scale and drawable size come
 * in with the context, and pointer and touch positions leave in drawable pixels. Several
 * conversions are plain casts or offsets, so they depend on the engine's enums being numbered in
 * SDL's order.
 */
#include "EventTranslation.h"

#include <algorithm>

namespace render::detail {
namespace {

struct ScancodeKey {
  SDL_Scancode scancode;
  Key key;
};

// Scancodes outside the runs of letters, digits, F-keys and keypad digits.
constexpr ScancodeKey kNamedScancodes[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},        {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_TAB, Key::Tab},              {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_SPACE, Key::Space},          {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},        {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket}, {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},  {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_GRAVE, Key::Grave},          {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},        {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},    {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen},
    {SDL_SCANCODE_PAUSE, Key::Pause},          {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},        {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_END, Key::End},              {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_LEFT, Key::Left},            {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_UP, Key::Up},                {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply}, {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},   {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod}, {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},     {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_LGUI, Key::LeftSuper},       {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_RGUI, Key::RightSuper},
};

// Steps through a run of keys by number: the scancode of C lies 2 after that of A, so it becomes
// the key 2 after Key::A. Each run in the Key enum must therefore stay unbroken and in SDL's
// order.
Key offsetKey(Key first, int offset) { return static_cast<Key>(static_cast<int>(first) + offset); }

// SDL's masks cover the left and right keys together, so the sides are merged here. Lock states
// such as Caps Lock are dropped.
std::uint8_t modifiersOf(Uint16 mod) {
  std::uint8_t bits = 0;
  if (mod & KMOD_SHIFT) bits |= kShift;
  if (mod & KMOD_CTRL) bits |= kCtrl;
  if (mod & KMOD_ALT) bits |= kAlt;
  if (mod & KMOD_GUI) bits |= kSuper;
  return bits;
}

// A button outside the named ones is reported as Left, not dropped.
MouseButton mouseButtonOf(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    case SDL_BUTTON_X1: return MouseButton::X1;
    case SDL_BUTTON_X2: return MouseButton::X2;
    default: return MouseButton::Left;
  }
}

// Up to the d-pad's right button the SDL number is cast directly, so GamepadButton must share
// SDL's numbering that far. Higher numbers, such as paddles, all become Other.
GamepadButton gamepadButtonOf(Uint8 button) {
  return button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT ? static_cast<GamepadButton>(button) : GamepadButton::Other;
}

Event keyEvent(const SDL_KeyboardEvent& key) {
  Event e;
  e.type = key.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
  // The key comes from the physical position and the keycode from the user's layout. On a French
  // keyboard the key in the US Q position gives Key::Q here but the keycode for 'a'.
  e.key = keyFromScancode(key.keysym.scancode);
  e.scancode = key.keysym.scancode;
  e.keycode = key.keysym.sym;
  e.repeat = key.repeat != 0;
  e.modifiers = modifiersOf(key.keysym.mod);
  return e;
}

// SDL gives touch positions as fractions of the window, so they are multiplied by the drawable
// size: 0.25 across a 1920-pixel drawable is x = 480. The result is already in pixels and needs no
// pixelsPerPoint.
Event fingerEvent(const SDL_TouchFingerEvent& finger, const TranslationContext& context) {
  Event e;
  e.type = finger.type == SDL_FINGERDOWN ? EventType::FingerDown
           : finger.type == SDL_FINGERUP ? EventType::FingerUp
                                         : EventType::FingerMotion;
  const auto w = static_cast<float>(context.drawableWidth);
  const auto h = static_cast<float>(context.drawableHeight);
  e.x = finger.x * w;
  e.y = finger.y * h;
  e.dx = finger.dx * w;
  e.dy = finger.dy * h;
  e.finger = finger.fingerId;
  e.pressure = finger.pressure;
  return e;
}

std::optional<Event> windowEvent(const SDL_WindowEvent& window) {
  Event e;
  switch (window.event) {
    // SDL sends this one for size changes made by the program as well as by the user. The new size
    // is not put into the event, so a receiver has to ask the window for it.
    case SDL_WINDOWEVENT_SIZE_CHANGED: e.type = EventType::WindowResized; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: e.type = EventType::FocusGained; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: e.type = EventType::FocusLost; break;
    default: return std::nullopt;
  }
  return e;
}

}  // namespace

// Tries the contiguous runs by arithmetic first, then searches the table. Anything in neither,
// such as F13, ends as Key::Unknown.
Key keyFromScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return offsetKey(Key::A, scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return offsetKey(Key::Num1, scancode - SDL_SCANCODE_1);
  // SDL places 0 after 9, so it cannot be reached as an offset from 1; the keypad's 0 is handled
  // apart for the same reason.
  if (scancode == SDL_SCANCODE_0) return Key::Num0;
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return offsetKey(Key::F1, scancode - SDL_SCANCODE_F1);
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return offsetKey(Key::Keypad1, scancode - SDL_SCANCODE_KP_1);
  if (scancode == SDL_SCANCODE_KP_0) return Key::Keypad0;
  const auto* found = std::find_if(std::begin(kNamedScancodes), std::end(kNamedScancodes),
                                   [&](const ScancodeKey& entry) { return entry.scancode == scancode; });
  return found == std::end(kNamedScancodes) ? Key::Unknown : found->key;
}

std::optional<Event> translateEvent(const SDL_Event& event, const TranslationContext& context) {
  // SDL reports the mouse in window points. At 2 pixels per point, a pointer at x = 100 becomes x
  // = 200, which puts it in the same units as touches.
  const float scale = context.pixelsPerPoint;
  Event e;
  switch (event.type) {
    case SDL_QUIT: e.type = EventType::Quit; return e;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return keyEvent(event.key);
    case SDL_TEXTINPUT:
      e.type = EventType::TextInput;
      e.text = event.text.text;
      return e;
    case SDL_MOUSEMOTION:
      e.type = EventType::MouseMotion;
      e.x = static_cast<float>(event.motion.x) * scale;
      e.y = static_cast<float>(event.motion.y) * scale;
      e.dx = static_cast<float>(event.motion.xrel) * scale;
      e.dy = static_cast<float>(event.motion.yrel) * scale;
      // SDL can also report a touch as mouse input under this special id. The flag lets a receiver
      // tell such events apart and not act twice on one touch.
      e.fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
      return e;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      e.type = event.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseButtonDown : EventType::MouseButtonUp;
      e.button = mouseButtonOf(event.button.button);
      e.x = static_cast<float>(event.button.x) * scale;
      e.y = static_cast<float>(event.button.y) * scale;
      e.fromTouch = event.button.which == SDL_TOUCH_MOUSEID;
      return e;
    case SDL_MOUSEWHEEL: {
      // With the flipped direction SDL's values have the opposite sign, so they are negated to
      // give the same meaning on every system. The amounts are wheel steps, possibly fractional,
      // and so are not scaled to pixels.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      e.type = EventType::MouseWheel;
      e.dx = event.wheel.preciseX * flip;
      e.dy = event.wheel.preciseY * flip;
      e.fromTouch = event.wheel.which == SDL_TOUCH_MOUSEID;
      return e;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      e.type = event.type == SDL_CONTROLLERBUTTONDOWN ? EventType::GamepadButtonDown : EventType::GamepadButtonUp;
      e.gamepad = event.cbutton.which;
      e.gamepadButton = gamepadButtonOf(event.cbutton.button);
      return e;
    case SDL_CONTROLLERAXISMOTION:
      // Checked before the cast below, so an axis number outside SDL's range never becomes a
      // GamepadAxis.
      if (event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return std::nullopt;
      e.type = EventType::GamepadAxisMotion;
      e.gamepad = event.caxis.which;
      e.axis = static_cast<GamepadAxis>(event.caxis.axis);
      // The raw range is lopsided: 32767 gives exactly 1, but -32768 gives slightly less than -1
      // and is clamped.
      e.value = std::clamp(static_cast<float>(event.caxis.value) / 32767.0f, -1.0f, 1.0f);
      return e;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: return fingerEvent(event.tfinger, context);
    case SDL_WINDOWEVENT: return windowEvent(event.window);
    default: return std::nullopt;
  }
}

}  // namespace render::detail
