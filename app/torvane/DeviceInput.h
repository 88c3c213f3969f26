#pragma once
// Feeds the window's keyboard, mouse, gamepad and touch events into the engine's input, through a
// key map kept in the data directory ("keymap.json"; written with the defaults when missing), which
// it hands to the engine's key map (engine/KeyMap.h) for the game to read.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/KeyMap.h"
#include "render/Event.h"

namespace torvane {

class DeviceInput {
 public:
  // Reads the key map from `path`, writing the defaults there first if it does not exist. A bad
  // file is reported in the log and the defaults are used.
  DeviceInput(engine::Engine& engine, const std::string& path);

  // Passes one event on; returns false for events the engine does not take (the caller may use them).
  bool feed(const render::Event& event);


 private:
  // The pad's buttons in the key map's order, the triggers last.
  static constexpr std::size_t kLeftTrigger = 15, kRightTrigger = 16;

  void takeDevices(const engine::KeyMap& map);
  void padKey(std::size_t button, bool down);
  void gamepadAxis(const render::Event& event);

  engine::Engine& engine_;
  std::map<render::Key, engine::Key> keys_;
  std::array<engine::Key, 17> pad_{};
  float lookSpeed_ = 12;  // pixels of look per frame at full stick
};

}  // namespace torvane
