// Device events reach the engine's input through the key map; a bad key map falls back to defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DeviceInput.h"
#include "engine/TempContent.h"
#include "shooter/LookController.h"

namespace {
render::Event key(render::Key k, bool down) {
  render::Event e;
  e.type = down ? render::EventType::KeyDown : render::EventType::KeyUp;
  e.key = k;
  return e;
}
}  // namespace

TEST(DeviceInput, KeysMouseGamepadAndTouchReachTheEngine) {
  enginetest::TempContent content;
  auto e = content.engine();
  // No key map exists in the fresh content directory, so constructing the input has to write one.
  torvane::DeviceInput input(*e, content.dir() + "/data/keymap.json");
  EXPECT_TRUE(std::ifstream(content.dir() + "/data/keymap.json").good());  // the defaults were written

  // Events from all the devices are queued before a single tick, and the checks below read the
  // state of that one frame.
  input.feed(key(render::Key::W, true));
  render::Event motion;
  motion.type = render::EventType::MouseMotion;
  motion.x = 100, motion.y = 50, motion.dx = 4, motion.dy = -2;
  input.feed(motion);
  render::Event stick;
  stick.type = render::EventType::GamepadAxisMotion;
  stick.axis = render::GamepadAxis::LeftX;
  stick.value = 0.6f;
  input.feed(stick);
  render::Event pad;
  pad.type = render::EventType::GamepadButtonDown;
  pad.gamepadButton = render::GamepadButton::South;
  input.feed(pad);
  render::Event finger;
  finger.type = render::EventType::FingerDown;
  finger.finger = 3, finger.x = 10, finger.y = 20;
  input.feed(finger);
  render::Event madeUpClick;  // a tap the system also reports as a mouse click
  madeUpClick.type = render::EventType::MouseButtonDown;
  // The finger event already reports this tap. If the mouse copy were taken as well, one tap would
  // also count as a mouse click, so Mouse0 must stay up.
  madeUpClick.fromTouch = true;
  input.feed(madeUpClick);
  render::Event wheel;
  wheel.type = render::EventType::MouseWheel;
  wheel.dy = -1.5f;
  input.feed(wheel);
  e->tick(1.0 / 60);

  const engine::Input& in = e->input();
  EXPECT_TRUE(in.getKeyDown(engine::Key::W));
  // W does double duty: it is a key in its own right and also drives the Vertical axis fully to 1,
  // while the left stick gives Horizontal its analogue 0.6.
  EXPECT_FLOAT_EQ(in.getAxis("Vertical"), 1);
  EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.6f);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse X"), 4);
  EXPECT_FLOAT_EQ(in.getAxis("Mouse Y"), -2) << "screen pixels, as the look controller and the driver take them";
  EXPECT_EQ(in.mousePosition(), engine::Vec2(100, 50));
  EXPECT_EQ(in.mouseScrollDelta(), engine::Vec2(0, -1.5f));
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_FALSE(in.getKey(engine::Key::Mouse0));
  ASSERT_EQ(in.touches().size(), 1u);
  EXPECT_EQ(in.touches()[0].fingerId, 3);
  e->tick(1.0 / 60);
  EXPECT_EQ(e->input().mouseScrollDelta(), engine::Vec2(0, 0)) << "a wheel turn counts in its own frame";
}

// The whole way from the window to the view: the pointer or the right stick pushed up looks up,
// and down looks down.
TEST(DeviceInput, ThePointerAndTheRightStickLookTheWayTheyMove) {
  struct Case {
    const char* what;
    render::Event event;
    bool up;
  };
  render::Event pointer;
  pointer.type = render::EventType::MouseMotion;
  render::Event stick;
  stick.type = render::EventType::GamepadAxisMotion;
  stick.axis = render::GamepadAxis::RightY;
  std::vector<Case> cases;
  // Screen and stick y both grow downwards, so a push upwards is a negative value. Two devices in
  // two directions make four cases.
  for (bool up : {true, false}) {
    pointer.dy = up ? -20.0f : 20.0f;
    stick.value = up ? -0.8f : 0.8f;
    cases.push_back({"pointer", pointer, up});
    cases.push_back({"right stick", stick, up});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + (c.up ? " up" : " down"));
    // A new engine and controller for every case keep the pitch of one from carrying over into the
    // next.
    enginetest::TempContent content;
    auto e = content.engine();
    torvane::DeviceInput input(*e, content.dir() + "/data/keymap.json");
    auto* look = e->createObject("CameraRig").addComponent<shooter::LookController>();
    e->tick(1.0 / 60);
    input.feed(c.event);
    e->tick(1.0 / 60);
    // Here a positive pitch looks up, the opposite of the Euler pitch of a transform. The separate
    // check against zero is needed because a pitch that did not move would satisfy the "down"
    // cases.
    EXPECT_EQ(look->pitch > 0, c.up) << look->pitch;
    EXPECT_NE(look->pitch, 0);
  }
}

TEST(DeviceInput, TheKeyMapFileRebindsAndABadOneFallsBack) {
  enginetest::TempContent content;
  // The mapping has two steps: the physical space bar becomes the engine key E, and the button Use
  // listens to E. One press therefore proves that both sections were read.
  content.write("data/keymap.json", R"({"keys": {"space": "E"}, "buttons": {"Use": ["E"]}})");
  auto e = content.engine();
  {
    // The inner scope ends this device input before another is attached to the same engine.
    torvane::DeviceInput input(*e, content.dir() + "/data/keymap.json");
    input.feed(key(render::Key::Space, true));
    e->tick(1.0 / 60);
    EXPECT_TRUE(e->input().getButtonDown("Use"));
  }
  content.write("data/keymap.json", R"({"keys": {"space": "Warp"}})");
  torvane::DeviceInput fallback(*e, content.dir() + "/data/keymap.json");
  // The complaint is expected as the newest log line, so constructing the input must not log
  // anything after it.
  EXPECT_EQ(e->log().lines().back().level, engine::LogLevel::Error);
  // Space was last fed as pressed, so it is let go first to make the following press a new one.
  // Space arriving as itself shows that neither the old mapping to E nor the unknown name is in
  // use.
  fallback.feed(key(render::Key::Space, false));
  fallback.feed(key(render::Key::Space, true));
  e->tick(1.0 / 60);
  EXPECT_TRUE(e->input().getKey(engine::Key::Space));
}
