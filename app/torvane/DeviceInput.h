#pragma once
// Feeds the window's keyboard, mouse, gamepad and touch events into the engine's input, through a
// key map kept in the data directory ("keymap.json"; written with the defaults when missing).
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "render/Event.h"

namespace torvane {

class DeviceInput {
 public:
  // Reads the key map from `path`, writing the defaults there first if it does not exist. A bad
  // file is reported in the log and the defaults are used.
  DeviceInput(engine::Engine& engine, const std::string& path);

  // Passes one event on; returns false for events the engine does not take (the caller may use them).
  bool feed(const render::Event& event);

  static nlohmann::json defaultKeyMap();

 private:
  void apply(const nlohmann::json& map);
  void gamepadAxis(const render::Event& event);

  engine::Engine& engine_;
  std::map<render::Key, engine::Key> keys_;
  std::map<render::GamepadButton, engine::Key> pad_;
  float lookSpeed_ = 12;  // pixels of look per frame at full stick
};

}  // namespace torvane
