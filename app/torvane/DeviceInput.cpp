#include "DeviceInput.h"

#include <filesystem>
#include <fstream>

#include "engine/AtomicFile.h"
#include "engine/ui/UiSystem.h"

namespace torvane {

namespace {

const char* kPadNames[] = {"south", "east", "west", "north", "back", "guide", "start", "left stick",
                           "right stick", "left shoulder", "right shoulder", "dpad up", "dpad down",
                           "dpad left", "dpad right"};

std::optional<render::GamepadButton> padFromName(const std::string& name) {
  for (std::size_t i = 0; i < std::size(kPadNames); ++i)
    if (name == kPadNames[i]) return static_cast<render::GamepadButton>(i);
  return std::nullopt;
}

}  // namespace

nlohmann::json DeviceInput::defaultKeyMap() {
  nlohmann::json keys = nlohmann::json::object();
  for (char c = 'a'; c <= 'z'; ++c) keys[std::string(1, c)] = std::string(1, static_cast<char>(c - 'a' + 'A'));
  for (char c = '0'; c <= '9'; ++c) keys[std::string(1, c)] = std::string("Alpha") + c;
  const std::pair<const char*, const char*> named[] = {
      {"space", "Space"}, {"enter", "Return"}, {"escape", "Escape"}, {"tab", "Tab"}, {"backspace", "Backspace"},
      {"left shift", "LeftShift"}, {"right shift", "RightShift"}, {"left ctrl", "LeftControl"},
      {"right ctrl", "RightControl"}, {"left alt", "LeftAlt"}, {"up", "UpArrow"}, {"down", "DownArrow"},
      {"left", "LeftArrow"}, {"right", "RightArrow"}, {"f1", "F1"}, {"f2", "F2"}, {"f3", "F3"}, {"f12", "F12"}};
  for (auto [from, to] : named) keys[from] = to;
  using A = nlohmann::json::array_t;
  const nlohmann::json buttons = {{"Jump", A{"Space"}},   {"Fire1", A{"Mouse0", "LeftControl"}},
                                  {"Fire2", A{"Mouse1", "LeftAlt"}}, {"Submit", A{"Return"}},
                                  {"Cancel", A{"Escape"}}, {"Crouch", A{"C"}},
                                  {"Run", A{"LeftShift"}}, {"Reload", A{"R"}},
                                  {"Use", A{"E"}}};
  return {{"keys", keys},
          {"gamepad", {{"south", "Space"}, {"east", "C"}, {"west", "R"}, {"north", "E"}, {"start", "Escape"},
                       {"right shoulder", "Mouse0"}, {"left shoulder", "Mouse1"}, {"left stick", "LeftShift"}}},
          {"buttons", buttons}};
}

DeviceInput::DeviceInput(engine::Engine& engine, const std::string& path) : engine_(engine) {
  apply(defaultKeyMap());
  std::string text;
  if (!std::filesystem::exists(path)) {
    engine::writeFileAtomically(path, defaultKeyMap().dump(2));
    return;
  }
  if (!engine::readWholeFile(path, text)) return;
  try {
    apply(nlohmann::json::parse(text));
  } catch (const std::exception& e) {
    engine_.log().error("key map '" + path + "' is not usable (" + e.what() + "); the default keys are used");
    keys_.clear();
    pad_.clear();
    apply(defaultKeyMap());
  }
}

void DeviceInput::apply(const nlohmann::json& map) {
  if (!map.is_object()) throw std::runtime_error("the key map must be a JSON object");
  const nlohmann::json keys = map.value("keys", nlohmann::json::object());
  const nlohmann::json pad = map.value("gamepad", nlohmann::json::object());
  const nlohmann::json buttons = map.value("buttons", nlohmann::json::object());
  for (auto& [from, to] : keys.items()) {
    auto device = render::keyFromName(from);
    auto key = engine::keyFromName(to.get<std::string>());
    if (!device || !key) throw std::runtime_error("unknown key '" + from + "' or '" + engine::dumpJson(to) + "'");
    keys_[*device] = *key;
  }
  for (auto& [from, to] : pad.items()) {
    auto button = padFromName(from);
    auto key = engine::keyFromName(to.get<std::string>());
    if (!button || !key) throw std::runtime_error("unknown gamepad button '" + from + "' or key " + engine::dumpJson(to));
    pad_[*button] = *key;
  }
  for (auto& [name, list] : buttons.items()) {
    std::vector<engine::Key> bound;
    for (auto& k : list) {
      auto key = engine::keyFromName(k.get<std::string>());
      if (!key) throw std::runtime_error("unknown key " + engine::dumpJson(k) + " for button " + name);
      bound.push_back(*key);
    }
    engine_.input().bindButton(name, bound);
  }
}

bool DeviceInput::feed(const render::Event& e) {
  engine::Input& in = engine_.input();
  switch (e.type) {
    case render::EventType::KeyDown:
    case render::EventType::KeyUp: {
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
      in.queueMouseMove({e.x, e.y});
      in.queueKey(k, e.type == render::EventType::MouseButtonDown);
      return true;
    }
    case render::EventType::GamepadButtonDown:
    case render::EventType::GamepadButtonUp: {
      auto it = pad_.find(e.gamepadButton);
      if (it == pad_.end()) return false;
      in.queueKey(it->second, e.type == render::EventType::GamepadButtonDown);
      return true;
    }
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
  const float v = std::abs(e.value) < 0.15f ? 0.0f : e.value;  // a dead zone against stick drift
  switch (e.axis) {
    case render::GamepadAxis::LeftX: in.setAnalogAxis("Horizontal", v); break;
    case render::GamepadAxis::LeftY: in.setAnalogAxis("Vertical", -v); break;
    case render::GamepadAxis::RightX: in.setAnalogAxis("Mouse X", v * lookSpeed_); break;
    case render::GamepadAxis::RightY: in.setAnalogAxis("Mouse Y", v * lookSpeed_); break;  // down positive, as the pointer
    case render::GamepadAxis::RightTrigger: in.queueKey(engine::Key::Mouse0, v > 0.5f); break;
    case render::GamepadAxis::LeftTrigger: in.queueKey(engine::Key::Mouse1, v > 0.5f); break;
  }
}

}  // namespace torvane
