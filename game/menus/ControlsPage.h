#pragma once
// The controls page: what to press for each action, on the keyboard and mouse, on a gamepad and on
// the touch screen, laid out as four columns of one line per action. The keyboard and gamepad
// columns are read from the player's key map as the page opens, so a rebinding shows here; an
// action's authored texts stand where the key map has nothing for it (the mouse and the sticks
// look and move, the touch controls are on the screen).
//
// Opened from the main menu and from the pause dialog (`Open`), it lies over them and leaves the
// game's pausing as it is. BACK, the "Cancel" button (Escape, the gamepad's east button) close it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace torvane {

struct ControlsAction {
  std::string label;
  std::vector<std::string> buttons;  // named buttons of the key map; several are shown one name each
  std::string keyboard;              // shown after the key map's names (or alone when there are none)
  std::string gamepad;
  std::string touch;

  static void reflect(engine::RecordBuilder<ControlsAction>& r) {
    r.field("label", &ControlsAction::label)
        .field("buttons", &ControlsAction::buttons)
        .field("keyboard", &ControlsAction::keyboard)
        .field("gamepad", &ControlsAction::gamepad)
        .field("touch", &ControlsAction::touch);
  }
};

class ControlsPage : public engine::Behaviour {
  TORVANE_COMPONENT(ControlsPage, engine::Behaviour)
 public:
  std::vector<ControlsAction> actions;
  engine::Ref<engine::Text> actionColumn, keyboardColumn, gamepadColumn, touchColumn;

  void Open();
  void Close();
  // The columns' texts for the key map as it stands.
  void Fill();

  // True while a page is open, and while the back key that closed one is still held: that press
  // is the page's, not a quit from the main menu or another pause.
  static bool holdsBackKey(engine::Engine& engine);

  void onEnable() override;
  void update() override;
  static void reflect(engine::TypeBuilder<ControlsPage>& t);

 private:
  std::string keyboardText(const ControlsAction& action) const;
  std::string gamepadText(const ControlsAction& action) const;

  std::uint64_t openedAt_ = 0;
  bool closedByKey_ = false;
  std::uint64_t closedAt_ = 0;
};

}  // namespace torvane
