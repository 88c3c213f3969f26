#include "story/KeyboardShortcut.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace torvane {

void KeyboardShortcut::onEnable() { shownSince_ = engine().frameCount(); }

void KeyboardShortcut::update() {
  // Paused, the pause dialog covers the button; it would not take a click either.
  if (engine().frameCount() == shownSince_ || engine().timeScale() <= 0) return;
  const engine::Input& input = engine().input();
  // Space, or the dialogs' default key ("Submit": Return and the gamepad's south button).
  if (!input.getKeyDown(engine::Key::Space) && !input.getButtonDown("Submit")) return;
  auto* button = getComponent<engine::Button>();
  if (button && button->isActiveAndEnabled() && button->interactable) button->onClick.invoke();
}

TORVANE_DEFINE_TYPE(KeyboardShortcut)

}  // namespace torvane
