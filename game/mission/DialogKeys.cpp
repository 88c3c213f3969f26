/*
 * Submit and Cancel presses become clicks sent through the UI system, which may refuse them.
 */
#include "mission/DialogKeys.h"

#include "engine/Engine.h"
#include "engine/ui/UiSystem.h"
#include "menus/MenuFocus.h"

namespace torvane {

void DialogKeys::update() {
  const engine::Input& input = engine().input();
  // With a button focused (menus/MenuFocus.h) the default key clicks that one instead.
  const auto* focus = getComponent<MenuFocus>();
  // Submit is tested first: if both go down in one frame Cancel is ignored, even when a focused
  // button holds the default click back.
  if (input.getButtonDown("Submit")) {
    if (!focus || !focus->focused()) press(submitButton);
  }
  else if (input.getButtonDown("Cancel")) press(backButton);
}

void DialogKeys::press(const engine::Ref<engine::GameObject>& button) {
  if (!button || !button->activeInHierarchy()) return;
  const std::string refused = engine::UiSystem::of(engine()).click(*button);
  // A non-empty answer is the reason the click was refused; it is logged and nothing else happens.
  if (!refused.empty()) engine().log().info("DialogKeys: '" + button->name() + "' takes no key now: " + refused);
}

void DialogKeys::reflect(engine::TypeBuilder<DialogKeys>& t) {
  t.field("submitButton", &DialogKeys::submitButton);
  t.field("backButton", &DialogKeys::backButton);
}

TORVANE_DEFINE_TYPE(DialogKeys)

}  // namespace torvane
