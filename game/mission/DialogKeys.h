#pragma once
// Keys for a dialog's buttons: while the dialog is shown, Return (the "Submit" button of the key
// map) clicks its default button and Escape ("Cancel") its back button, as a click on them would.
// A button left empty, or not shown, takes no key.
#include "engine/Component.h"

namespace torvane {

class DialogKeys : public engine::Behaviour {
  TORVANE_COMPONENT(DialogKeys, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> submitButton;  // the default: Return
  engine::Ref<engine::GameObject> backButton;    // back: Escape

  void update() override;
  static void reflect(engine::TypeBuilder<DialogKeys>& t);

 private:
  void press(const engine::Ref<engine::GameObject>& button);
};

}  // namespace torvane
