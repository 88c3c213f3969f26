/*
 * Keeps three tables: keyboard names to engine keys, gamepad buttons to engine keys, and game
 * buttons to the keys that trigger them. It starts from built-in defaults, and load() lays a JSON
 * map over what is there and passes the button bindings on to Input. For on-screen prompts it
 * works backwards, from a game button through its keys to the labels of the device in use.
 */
#include "engine/KeyMap.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/scene/EngineServices.h"

namespace engine {

namespace {

// The keyboard keys the window reports, by the key map's names, each standing for the engine key
// of the same letter or meaning.
std::map<std::string, Key> defaultKeyboard() {
  std::map<std::string, Key> keys;
  // Counts on the letters and digits being consecutive in Key: 'c' is 2 past 'a', giving Key::A +
  // 2, which is Key::C.
  for (char c = 'a'; c <= 'z'; ++c) keys[std::string(1, c)] = static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
  for (char c = '0'; c <= '9'; ++c) keys[std::string(1, c)] = static_cast<Key>(static_cast<int>(Key::Alpha0) + (c - '0'));
  const std::pair<const char*, Key> named[] = {
      {"space", Key::Space},         {"enter", Key::Return},         {"escape", Key::Escape},
      {"tab", Key::Tab},             {"backspace", Key::Backspace},  {"left shift", Key::LeftShift},
      {"right shift", Key::RightShift}, {"left ctrl", Key::LeftControl}, {"right ctrl", Key::RightControl},
      {"left alt", Key::LeftAlt},    {"up", Key::UpArrow},           {"down", Key::DownArrow},
      {"left", Key::LeftArrow},      {"right", Key::RightArrow},     {"f1", Key::F1},
      {"f2", Key::F2},               {"f3", Key::F3},                {"f12", Key::F12}};
  for (auto [name, key] : named) keys[name] = key;
  return keys;
}

// Each gamepad button stands for the engine key of its own.
std::map<std::string, Key> defaultGamepad() {
  std::map<std::string, Key> pad;
  // The pad names and the Pad keys must share one order: index 0 gives PadSouth, index 1 the key
  // after it, and so on.
  for (std::size_t i = 0; i < std::size(kGamepadButtonNames); ++i)
    pad[std::string(kGamepadButtonNames[i])] = static_cast<Key>(static_cast<int>(Key::PadSouth) + static_cast<int>(i));
  return pad;
}

// The where text opens each error message, so a bad entry in the map can be found. "None" is
// refused too, as keyFromName never returns it.
Key keyNamed(const Json& name, const std::string& where) {
  if (!name.is_string()) throw std::runtime_error(where + ": " + name.dump() + " is not a key name");
  auto key = keyFromName(name.get<std::string>());
  if (!key) throw std::runtime_error(where + ": unknown key '" + name.get<std::string>() + "'");
  return *key;
}

// Capitalizes the first letter and any letter after a space, so "left ctrl" becomes "Left Ctrl"
// and "f1" becomes "F1". The cast to unsigned char is needed because toupper is undefined for
// negative values.
std::string titleCase(std::string text) {
  bool start = true;
  for (char& c : text) {
    if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    start = c == ' ';
  }
  return text;
}

// A keyboard key's name as printed on it.
std::string keyboardLabel(const std::string& deviceName) {
  // A bare "Left" would not tell the player that an arrow key is meant.
  if (deviceName == "up" || deviceName == "down" || deviceName == "left" || deviceName == "right")
    return titleCase(deviceName) + " arrow";
  return titleCase(deviceName);
}

std::string gamepadLabel(const std::string& button) {
  const std::pair<const char*, const char*> labels[] = {
      {"south", "A"},           {"east", "B"},           {"west", "X"},
      {"north", "Y"},           {"back", "Back"},        {"guide", "Guide"},
      {"start", "Start"},       {"left stick", "L3"},    {"right stick", "R3"},
      {"left shoulder", "LB"},  {"right shoulder", "RB"}, {"dpad up", "D-pad up"},
      {"dpad down", "D-pad down"}, {"dpad left", "D-pad left"}, {"dpad right", "D-pad right"},
      {"left trigger", "LT"},   {"right trigger", "RT"}};
  for (auto [name, label] : labels)
    if (button == name) return label;
  // A button without a label is shown under its own name.
  return button;
}

// Expects one of the three mouse keys; anything other than Mouse0 and Mouse1 is labelled as the
// middle button.
std::string mouseLabel(Key key) {
  return key == Key::Mouse0 ? "Left mouse button" : key == Key::Mouse1 ? "Right mouse button" : "Middle mouse button";
}

// Keeps the order of first appearance, which matters because keyFor() shows the first name.
void addOnce(std::vector<std::string>& names, std::string name) {
  if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
}

}  // namespace

std::map<std::string, std::vector<Key>> KeyMap::defaultButtons() {
  return {
      {"MoveForward", {Key::W, Key::UpArrow}},
      {"MoveBack", {Key::S, Key::DownArrow}},
      {"MoveLeft", {Key::A, Key::LeftArrow}},
      {"MoveRight", {Key::D, Key::RightArrow}},
      {"Jump", {Key::Space, Key::PadSouth}},
      {"Crouch", {Key::C, Key::PadRightStick}},
      {"Run", {Key::LeftShift, Key::PadLeftStick}},
      {"Fire1", {Key::Mouse0, Key::LeftControl, Key::PadRightTrigger}},
      {"Fire2", {Key::Mouse1, Key::LeftAlt, Key::PadLeftTrigger}},
      {"Reload", {Key::R, Key::PadWest}},
      {"Use", {Key::E, Key::PadNorth}},
      {"NextWeapon", {Key::Q, Key::PadRightShoulder}},
      {"Grenade", {Key::G, Key::PadLeftShoulder}},
      {"Pause", {Key::Escape, Key::PadStart}},
      // The dialogs and menus: the default button, back, and the focus moved between buttons.
      {"Submit", {Key::Return, Key::PadSouth}},
      {"Cancel", {Key::Escape, Key::PadEast}},
      {"MenuUp", {Key::UpArrow, Key::PadUp}},
      {"MenuDown", {Key::DownArrow, Key::PadDown}},
      {"MenuLeft", {Key::LeftArrow, Key::PadLeft}},
      {"MenuRight", {Key::RightArrow, Key::PadRight}},
  };
}

// Has the same three sections and key names that load() reads, so the result can be edited and
// loaded back.
Json KeyMap::defaults() {
  Json keys = Json::object(), pad = Json::object(), buttons = Json::object();
  for (auto& [name, key] : defaultKeyboard()) keys[name] = std::string(keyName(key));
  for (auto& [name, key] : defaultGamepad()) pad[name] = std::string(keyName(key));
  for (auto& [name, list] : defaultButtons()) {
    Json names = Json::array();
    for (Key k : list) names.push_back(std::string(keyName(k)));
    buttons[name] = names;
  }
  return {{"keys", keys}, {"gamepad", pad}, {"buttons", buttons}};
}

// reset() binds buttons on the engine's input, so that input must already exist here.
KeyMap::KeyMap(Engine& engine) : engine_(engine) { reset(); }

KeyMap& KeyMap::of(Engine& engine) { return EngineServices::of<KeyMap>(engine); }

void KeyMap::reset() {
  keyboard_ = defaultKeyboard();
  gamepad_ = defaultGamepad();
  buttons_.clear();
  for (auto& [name, keys] : defaultButtons()) {
    // Input keeps its own copy of the bindings, so each change has to be made there as well as in
    // buttons_.
    engine_.input().bindButton(name, keys);
    buttons_[name] = keys;
  }
}

// Entries missing from the map keep their current value, so successive loads add up until reset().
void KeyMap::load(const Json& map) {
  if (!map.is_object()) throw std::runtime_error("the key map must be a JSON object");
  // Work is done on copies, so an error thrown partway leaves both this map and the input bindings
  // as they were.
  auto keyboard = keyboard_;
  auto gamepad = gamepad_;
  auto buttons = buttons_;
  // Kept in named variables because items() refers to the object it is called on, which must
  // outlive the loop.
  const Json keys = map.value("keys", Json::object()), pad = map.value("gamepad", Json::object());
  const Json named = map.value("buttons", Json::object());
  for (auto& [name, key] : keys.items()) keyboard[name] = keyNamed(key, "key '" + name + "'");
  for (auto& [name, key] : pad.items()) {
    // Pad names come from a fixed list, so a misspelt one is an error. Keyboard names are not
    // checked; an unfamiliar one simply becomes a new entry.
    if (std::find(std::begin(kGamepadButtonNames), std::end(kGamepadButtonNames), name) == std::end(kGamepadButtonNames))
      throw std::runtime_error("unknown gamepad button '" + name + "'");
    gamepad[name] = keyNamed(key, "gamepad button '" + name + "'");
  }
  for (auto& [name, list] : named.items()) {
    if (!list.is_array()) throw std::runtime_error("button " + name + ": a list of key names is wanted");
    std::vector<Key> bound;
    for (const Json& k : list) bound.push_back(keyNamed(k, "button " + name));
    // A list replaces the button's keys outright: "Jump": ["F"] leaves Jump on F alone, without
    // Space or PadSouth. An empty list unbinds it.
    buttons[name] = bound;
  }
  keyboard_ = std::move(keyboard);
  gamepad_ = std::move(gamepad);
  buttons_ = std::move(buttons);
  for (auto& [name, keys] : buttons_) engine_.input().bindButton(name, keys);
}

// Returns a reference, so an unknown name needs an empty list that outlives the call. Load or
// reset the map and an earlier reference may no longer hold.
const std::vector<Key>& KeyMap::button(std::string_view name) const {
  static const std::vector<Key> none;
  auto it = buttons_.find(name);
  return it == buttons_.end() ? none : it->second;
}

// Follows the order of the button's keys, then the alphabetical order of device names for each
// key. The default MoveForward gives "W", "Up arrow". Mouse keys are labelled directly, since the
// default keyboard table has no entries for them.
std::vector<std::string> KeyMap::keyboardNames(std::string_view name) const {
  std::vector<std::string> names;
  for (Key key : button(name)) {
    if (key == Key::Mouse0 || key == Key::Mouse1 || key == Key::Mouse2) addOnce(names, mouseLabel(key));
    for (auto& [device, bound] : keyboard_)
      if (bound == key) addOnce(names, keyboardLabel(device));
  }
  return names;
}

std::vector<std::string> KeyMap::gamepadNames(std::string_view name) const {
  std::vector<std::string> names;
  for (Key key : button(name)) {
    // In the order of the pad's buttons, not of their names.
    for (std::string_view pad : kGamepadButtonNames) {
      auto it = gamepad_.find(std::string(pad));
      // Searches by what the pad button stands for now. If "east" is mapped to PadSouth and
      // "south" to PadEast, Jump is shown as "B".
      if (it != gamepad_.end() && it->second == key) addOnce(names, gamepadLabel(it->first));
    }
  }
  return names;
}

// Picks the label for the device last used: by default Jump is "Space" on the keyboard and "A" on
// the pad. The result is empty when the button has no key there, as with MoveForward on the pad,
// so callers must allow for that.
std::string KeyMap::keyFor(std::string_view name) const {
  const auto names = engine_.input().gamepadInUse() ? gamepadNames(name) : keyboardNames(name);
  return names.empty() ? std::string() : names.front();
}

}  // namespace engine
