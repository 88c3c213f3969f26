/*
 * Checks how SDL's keys and events turn into the renderer's own. The key tests go from scancode to
 * key to name and back again. The event tests fill in an SDL event by hand and pass it to
 * translateEvent with a context that holds a pixel scale and the drawable size; the result is
 * empty for an event that has no counterpart. No window is opened, so the context alone decides
 * how positions are scaled.
 */
#include "EventTranslation.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace render::detail {
namespace {

// The type is the first field of every SDL event struct, so setting it through `key` also sets the
// `type` of the whole union.
SDL_Event key(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode, Uint16 mod = 0, Uint8 repeat = 0) {
  SDL_Event e{};
  e.key.type = type;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = keycode;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat;
  return e;
}

TEST(KeyTranslation, PhysicalKeysMapToTheirNames) {
  struct Case {
    SDL_Scancode scancode;
    Key key;
    const char* name;
  };
  // Zero is listed apart from 1 and 9 because SDL puts it after 9, on the main row and the keypad
  // alike, so counting up from the zero key would go wrong.
  const Case cases[] = {
      {SDL_SCANCODE_W, Key::W, "w"},          {SDL_SCANCODE_A, Key::A, "a"},
      {SDL_SCANCODE_Z, Key::Z, "z"},          {SDL_SCANCODE_0, Key::Num0, "0"},
      {SDL_SCANCODE_1, Key::Num1, "1"},       {SDL_SCANCODE_9, Key::Num9, "9"},
      {SDL_SCANCODE_F3, Key::F3, "f3"},       {SDL_SCANCODE_F12, Key::F12, "f12"},
      {SDL_SCANCODE_SPACE, Key::Space, "space"}, {SDL_SCANCODE_ESCAPE, Key::Escape, "escape"},
      {SDL_SCANCODE_LSHIFT, Key::LeftShift, "left shift"}, {SDL_SCANCODE_RCTRL, Key::RightCtrl, "right ctrl"},
      {SDL_SCANCODE_UP, Key::Up, "up"},       {SDL_SCANCODE_KP_0, Key::Keypad0, "keypad 0"},
      {SDL_SCANCODE_KP_5, Key::Keypad5, "keypad 5"}, {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter, "keypad enter"},
      {SDL_SCANCODE_VOLUMEUP, Key::Unknown, "unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(keyFromScancode(c.scancode), c.key) << c.name;
    EXPECT_EQ(keyName(c.key), c.name);
    // Unknown has a name to print, but that name does not lead back to a key, as checked below the
    // loop.
    if (c.key != Key::Unknown) {
      EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    }
  }
  EXPECT_EQ(keyFromName("Left Shift"), Key::LeftShift);
  EXPECT_FALSE(keyFromName("unknown"));
  EXPECT_FALSE(keyFromName("hyper"));
}

TEST(KeyTranslation, EveryKeyHasAUniqueName) {
  // If two keys shared a name, the lookup could return only one of them and the round trip would
  // fail for the other.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const auto name = keyName(static_cast<Key>(k));
    EXPECT_EQ(keyFromName(name), static_cast<Key>(k)) << name;
  }
}

TEST(EventTranslation, KeysCarryScancodeRepeatAndModifiers) {
  const auto down = translateEvent(key(SDL_KEYDOWN, SDL_SCANCODE_F3, SDLK_F3, KMOD_LSHIFT | KMOD_RCTRL, 1), {});
  ASSERT_TRUE(down);
  EXPECT_EQ(down->type, EventType::KeyDown);
  EXPECT_EQ(down->key, Key::F3);
  EXPECT_EQ(down->scancode, SDL_SCANCODE_F3);
  EXPECT_EQ(down->keycode, SDLK_F3);
  EXPECT_TRUE(down->repeat);
  // Left Shift and right Ctrl come out as plain Shift and Ctrl: the side is dropped from the
  // modifiers.
  EXPECT_EQ(down->modifiers, kShift | kCtrl);
  EXPECT_EQ(translateEvent(key(SDL_KEYUP, SDL_SCANCODE_W, SDLK_w), {})->type, EventType::KeyUp);
}

TEST(EventTranslation, PointerPositionsAreInDrawablePixels) {
  // Mouse positions and movements are multiplied by the scale of 2: (100, 50) becomes (200, 100)
  // and a step of (3, -4) becomes (6, -8).
  const TranslationContext hiDpi{2.0f, 2560, 1440};
  SDL_Event motion{};
  motion.motion = {SDL_MOUSEMOTION, 0, 0, 0, 0, 100, 50, 3, -4};
  const auto m = translateEvent(motion, hiDpi);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, EventType::MouseMotion);
  EXPECT_EQ(m->x, 200);
  EXPECT_EQ(m->y, 100);
  EXPECT_EQ(m->dx, 6);
  EXPECT_EQ(m->dy, -8);
  EXPECT_FALSE(m->fromTouch);

  SDL_Event button{};
  // SDL_TOUCH_MOUSEID marks a mouse event that SDL made out of a touch, and fromTouch has to
  // report it.
  button.button = {SDL_MOUSEBUTTONDOWN, 0, 0, SDL_TOUCH_MOUSEID, SDL_BUTTON_RIGHT, SDL_PRESSED, 1, 0, 10, 20};
  const auto b = translateEvent(button, hiDpi);
  EXPECT_EQ(b->type, EventType::MouseButtonDown);
  EXPECT_EQ(b->button, MouseButton::Right);
  EXPECT_EQ(b->x, 20);
  EXPECT_TRUE(b->fromTouch);

  SDL_Event finger{};
  // SDL gives finger positions as fractions of the window, so they are multiplied by the drawable
  // size and not by the scale: 0.25 of 2560 is 640, 0.5 of 1440 is 720, and a move of 0.1 is 256.
  finger.tfinger = {SDL_FINGERDOWN, 0, 1, 42, 0.25f, 0.5f, 0.1f, 0.0f, 0.8f, 0};
  const auto f = translateEvent(finger, hiDpi);
  EXPECT_EQ(f->type, EventType::FingerDown);
  EXPECT_EQ(f->finger, 42);
  EXPECT_FLOAT_EQ(f->x, 640);
  EXPECT_FLOAT_EQ(f->y, 720);
  EXPECT_FLOAT_EQ(f->dx, 256);
  EXPECT_FLOAT_EQ(f->pressure, 0.8f);
}

TEST(EventTranslation, WheelTextGamepadAndWindow) {
  SDL_Event wheel{};
  wheel.wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  // A flipped wheel reports its direction reversed, so the sign is turned back.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_FLOAT_EQ(translateEvent(wheel, {})->dy, -1.5f);

  SDL_Event text{};
  text.text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xc3\xa9");
  EXPECT_EQ(translateEvent(text, {})->text, "\xc3\xa9");

  SDL_Event pad{};
  pad.cbutton = {SDL_CONTROLLERBUTTONDOWN, 0, 7, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED, 0, 0};
  const auto p = translateEvent(pad, {});
  EXPECT_EQ(p->type, EventType::GamepadButtonDown);
  EXPECT_EQ(p->gamepad, 7);
  // Face buttons are named by their place on the pad, so SDL's Y is North.
  EXPECT_EQ(p->gamepadButton, GamepadButton::North);

  SDL_Event axis{};
  axis.caxis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // The negative range is one step longer than the positive, so dividing by 32767 would give
  // slightly less than -1.
  axis.caxis.value = -32768;
  const auto a = translateEvent(axis, {});
  EXPECT_EQ(a->axis, GamepadAxis::RightTrigger);
  EXPECT_FLOAT_EQ(a->value, -1.0f);  // clamped, not past −1

  SDL_Event window{};
  window.window.type = SDL_WINDOWEVENT;
  window.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  EXPECT_EQ(translateEvent(window, {})->type, EventType::WindowResized);
  // Both window events share one SDL type; the inner event code decides, and a move yields
  // nothing.
  window.window.event = SDL_WINDOWEVENT_MOVED;
  EXPECT_FALSE(translateEvent(window, {}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(translateEvent(quit, {})->type, EventType::Quit);
}

}  // namespace
}  // namespace render::detail
