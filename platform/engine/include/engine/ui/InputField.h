#pragma once
// A one-line text entry. A click focuses it; while focused it takes typed text (the UI service
// passes keyboard and text input on), Backspace removes the last character and Return submits,
// which ends the editing. Pressing anywhere else also ends it. onValueChanged fires on every
// change of the text, onEndEdit when editing ends.
#include <string>
#include <string_view>

#include "engine/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
  TORVANE_COMPONENT(InputField, Selectable)
 public:
  std::string text;
  int characterLimit = 0;    // characters (not bytes); 0: no limit
  Ref<Text> textComponent;   // shows the text
  Ref<Graphic> placeholder;  // shown while the text is empty
  EventList onValueChanged;
  EventList onEndEdit;

  static void reflect(TypeBuilder<InputField>& t);

  void setText(std::string value);  // cut to the limit; fires onValueChanged when it changes
  void setTextWithoutNotify(std::string value);
  bool isFocused() const { return focused_; }
  void ActivateInputField();    // takes the focus from any other field
  void DeactivateInputField();  // ends editing (onEndEdit) when focused

  // Keyboard entry; ignored unless focused and interactable.
  void insertText(std::string_view utf8);
  void backspace();
  void submit();

  void pointerClick() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;

 private:
  friend class UiSystem;
  bool editable() const;
  void showText();
  bool focused_ = false;
};

}  // namespace engine
