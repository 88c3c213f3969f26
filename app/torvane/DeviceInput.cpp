/*
 * Translates window events into the engine's input queue through two lookup tables, one for keys
 * and one for pad buttons. The constructor settles the engine's key map first, from the file or
 * the defaults, and takeDevices then copies it into the tables; a later change to the key map is
 * not seen by feed until takeDevices runs again. feed handles one event at a time and sends pad
 * axes to gamepadAxis, which treats the two triggers as buttons through padKey.
 */
#include "DeviceInput.h"

#include <filesystem>
#include <fstream>

#include "engine/AtomicFile.h"
#include "engine/KeyMap.h"
#include "engine/ui/UiSystem.h"

namespace torvane {

DeviceInput::DeviceInput(engine::Engine& engine, const std::string& path) : engine_(engine) {
  engine::KeyMap& map = engine::KeyMap::of(engine_);
  // The defaults go in before the file is looked at, so they also hold when the file is missing or
  // cannot be read.
  map.reset();
  std::string text;
  if (!std::filesystem::exists(path)) {
    engine::writeFileAtomically(path, engine::KeyMap::defaults().dump(2));
  } else if (engine::readWholeFile(path, text)) {
    try {
      const nlohmann::json file = nlohmann::json::parse(text);
      const nlohmann::json keys = file.is_object() ? file.value("keys", nlohmann::json::object()) : nlohmann::json::object();
      // Key names are checked before the map is loaded, so one unknown name rejects the whole file
      // and no half of it is applied.
      for (auto& [name, key] : keys.items())
        if (!render::keyFromName(name)) throw std::runtime_error("the window has no key '" + name + "'");
      map.load(file);
    } catch (const std::exception& e) {
      engine_.log().error("key map '" + path + "' is not usable (" + e.what() + "); the default keys are used");
      // Drops whatever a load that threw part way may already have set.
      map.reset();
    }
  }
  takeDevices(map);
}

// The window's keys and the pad's buttons, looked up by the names the key map gives them.
void DeviceInput::takeDevices(const engine::KeyMap& map) {
  keys_.clear();
  for (auto& [name, key] : map.keyboard())
    if (auto device = render::keyFromName(name)) keys_[*device] = key;
  pad_.fill(engine::Key::None);
  // The index i must mean the same button as render::GamepadButton's value, since feed casts that
  // value to an index. The names must also fit the 17 slots of pad_.
  for (std::size_t i = 0; i < std::size(engine::kGamepadButtonNames); ++i) {
    auto it = map.gamepad().find(std::string(engine::kGamepadButtonNames[i]));
    if (it != map.gamepad().end()) pad_[i] = it->second;
  }
}

// A button with no key still counts as gamepad use.
void DeviceInput::padKey(std::size_t button, bool down) {
  engine::Input& in = engine_.input();
  if (button < pad_.size() && pad_[button] != engine::Key::None) in.queueKey(pad_[button], down);
  in.queueGamepadUse();
}

bool DeviceInput::feed(const render::Event& e) {
  engine::Input& in = engine_.input();
  switch (e.type) {
    case render::EventType::KeyDown:
    case render::EventType::KeyUp: {
      // Auto-repeat is swallowed, so a held key is queued as one press and one release.
      if (e.repeat) return true;
      auto it = keys_.find(e.key);
      if (it == keys_.end()) return false;
      in.queueKey(it->second, e.type == render::EventType::KeyDown);
      return true;
    }
    case render::EventType::TextInput: engine::UiSystem::of(engine_).typeText(e.text); return true;
    case render::EventType::MouseMotion:
      if (e.fromTouch) return true;  // the finger events carry the touch already
      // Pointer motion in screen pixels, down positive, as the driver gives it: the look
      // controller turns a pointer moving up into looking up.
      in.queueMouseMove({e.x, e.y}, {e.dx, e.dy});
      return true;
    case render::EventType::MouseWheel:
      if (e.fromTouch) return true;
      in.queueScroll({e.dx, e.dy});
      return true;
    case render::EventType::MouseButtonDown:
    case render::EventType::MouseButtonUp: {
      if (e.fromTouch) return true;
      const engine::Key k = e.button == render::MouseButton::Left    ? engine::Key::Mouse0
                            : e.button == render::MouseButton::Right ? engine::Key::Mouse1
                                                                     : engine::Key::Mouse2;
      // The position is queued before the button, so the press is handled where the click happened
      // and not at the last known pointer position.
      in.queueMouseMove({e.x, e.y});
      in.queueKey(k, e.type == render::EventType::MouseButtonDown);
      return true;
    }
    case render::EventType::GamepadButtonDown:
    case render::EventType::GamepadButtonUp:
      // Other has no slot in the table, so it must be turned away before the cast below.
      if (e.gamepadButton == render::GamepadButton::Other) return false;
      padKey(static_cast<std::size_t>(e.gamepadButton), e.type == render::EventType::GamepadButtonDown);
      return true;
    case render::EventType::GamepadAxisMotion: gamepadAxis(e); return true;
    case render::EventType::FingerDown:
    case render::EventType::FingerUp:
    case render::EventType::FingerMotion: {
      const auto phase = e.type == render::EventType::FingerDown ? engine::TouchPhase::Began
                         : e.type == render::EventType::FingerUp ? engine::TouchPhase::Ended
                                                                 : engine::TouchPhase::Moved;
      in.queueTouch({static_cast<int>(e.finger), {e.x, e.y}, phase});
      return true;
    }
    default: return false;
  }
}

void DeviceInput::gamepadAxis(const render::Event& e) {
  engine::Input& in = engine_.input();
  // Values past the dead zone are not rescaled: 0.1 becomes 0 and 0.2 stays 0.2. The zero is still
  // passed on below, or a released stick would keep its last value.
  const float v = std::abs(e.value) < 0.15f ? 0.0f : e.value;  // a dead zone against stick drift
  if (v != 0) in.queueGamepadUse();
  switch (e.axis) {
    case render::GamepadAxis::LeftX: in.setAnalogAxis("Horizontal", v); break;
    // The stick reports down as positive, so the sign is turned: pushed fully up, -1 becomes
    // Vertical 1.
    case render::GamepadAxis::LeftY: in.setAnalogAxis("Vertical", -v); break;
    case render::GamepadAxis::RightX: in.setAnalogAxis("Mouse X", v * lookSpeed_); break;
    case render::GamepadAxis::RightY: in.setAnalogAxis("Mouse Y", v * lookSpeed_); break;  // down positive, as the pointer
    // A trigger counts as pressed only above half travel: 0.6 is down, 0.5 is up.
    case render::GamepadAxis::RightTrigger: padKey(kRightTrigger, v > 0.5f); break;
    case render::GamepadAxis::LeftTrigger: padKey(kLeftTrigger, v > 0.5f); break;
  }
}

}  // namespace torvane
