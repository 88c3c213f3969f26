#pragma once
// The player's key map (one per engine, see EngineServices): which key of the keyboard and which
// gamepad button stand for which of the engine's keys, and which keys press each named button
// ("Jump", "Fire1", "Use"…). The window reads it from the key map file of the data directory; what
// the game tells the player about its controls (the controls page, the key hints) is read from
// here, so a rebinding in the file changes both what a key does and what the game says about it.
//
// The file is a JSON object with three parts, each optional (what a part leaves out keeps its
// default): "keys" (keyboard key name → engine key name), "gamepad" (gamepad button name → engine
// key name) and "buttons" (named button → list of engine key names).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/JsonFwd.h"

namespace engine {

class Engine;

// The gamepad's buttons as the key map names them, triggers included.
inline constexpr std::string_view kGamepadButtonNames[] = {
    "south", "east", "west", "north", "back", "guide", "start", "left stick", "right stick", "left shoulder",
    "right shoulder", "dpad up", "dpad down", "dpad left", "dpad right", "left trigger", "right trigger"};

class KeyMap {
 public:
  explicit KeyMap(Engine& engine);
  static KeyMap& of(Engine& engine);

  // The key map as it is written when the file is missing.
  static Json defaults();
  // The named buttons of the defaults, as the engine's input starts with them.
  static std::map<std::string, std::vector<Key>> defaultButtons();

  // Takes a key map over the defaults and binds its named buttons in the engine's input. A bad
  // entry throws std::runtime_error naming it, and the map stays as it was.
  void load(const Json& map);
  // Back to the defaults.
  void reset();

  const std::map<std::string, Key>& keyboard() const { return keyboard_; }
  const std::map<std::string, Key>& gamepad() const { return gamepad_; }
  const std::vector<Key>& button(std::string_view name) const;

  // What to press for a named button, as a player reads it: "E", "Left mouse button", "Space" on
  // the keyboard and mouse; "Y", "RB", "Start" on a gamepad. Empty when nothing is bound.
  std::vector<std::string> keyboardNames(std::string_view button) const;
  std::vector<std::string> gamepadNames(std::string_view button) const;
  // The first of those for the device in use (the gamepad while it is the input in use).
  std::string keyFor(std::string_view button) const;

 private:
  Engine& engine_;
  std::map<std::string, Key> keyboard_;
  std::map<std::string, Key> gamepad_;
  std::map<std::string, std::vector<Key>, std::less<>> buttons_;
};

}  // namespace engine
