/*
 * Holds the text of an editable field and keeps its visible text component and placeholder in step
 * with it. UiSystem decides which field has the focus and sends it typed text and backspaces,
 * which pass through setText so that listeners hear of real changes. Activating and deactivating
 * go back through UiSystem::focus, which sets focused_ and fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(InputField)

namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of `s`, never splitting one.
std::string firstCharacters(std::string_view s, std::size_t limit) {
  std::size_t count = 0, end = 0;
  for (; end < s.size(); ++end) {
    if (!isContinuationByte(s[end])) {
      // Stops at the lead byte of the character after the limit, so continuation bytes stay with
      // theirs: with limit 2, "éab" takes 3 bytes and gives "éa".
      if (count == limit) break;
      ++count;
    }
  }
  return std::string(s.substr(0, end));
}

}  // namespace

void InputField::reflect(TypeBuilder<InputField>& t) {
  t.field("text", &InputField::text, engine::FieldUse::Both)
      .field("characterLimit", &InputField::characterLimit)
      .field("textComponent", &InputField::textComponent)
      .field("placeholder", &InputField::placeholder)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit);
  t.op("SetText", &InputField::setText)
      .op("ActivateInputField", &InputField::ActivateInputField)
      .op("DeactivateInputField", &InputField::DeactivateInputField);
}

void InputField::setTextWithoutNotify(std::string value) {
  // A limit of zero or less means no limit.
  text = characterLimit > 0 ? firstCharacters(value, static_cast<std::size_t>(characterLimit)) : std::move(value);
  showText();
}

void InputField::setText(std::string value) {
  const std::string before = text;
  setTextWithoutNotify(std::move(value));
  // Compared after cutting to the limit, so typing into a full field raises no event.
  if (text != before) onValueChanged.invoke();
}

bool InputField::editable() const { return focused_ && interactable && isActiveAndEnabled(); }

void InputField::insertText(std::string_view utf8) {
  if (!editable() || utf8.empty()) return;
  setText(text + std::string(utf8));
}

void InputField::backspace() {
  if (!editable() || text.empty()) return;
  // Continuation bytes go first, then the lead byte, so one call removes a whole UTF-8 character.
  std::string shorter = text;
  while (!shorter.empty() && isContinuationByte(shorter.back())) shorter.pop_back();
  if (!shorter.empty()) shorter.pop_back();
  setText(std::move(shorter));
}

void InputField::submit() {
  if (focused_) DeactivateInputField();
}

void InputField::ActivateInputField() {
  if (!interactable || !isActiveAndEnabled()) return;
  UiSystem::of(engine()).focus(this);
}

void InputField::DeactivateInputField() {
  // Without this check, a field that isn't being edited would take the focus from another.
  if (!focused_) return;
  UiSystem::of(engine()).focus(nullptr);
}

void InputField::pointerClick() { ActivateInputField(); }

void InputField::showText() {
  if (Text* shown = textComponent.get()) shown->text = text;
  if (Graphic* hint = placeholder.get()) hint->setEnabled(text.empty());
}

void InputField::onEnable() { showText(); }

// Switched off, a field just lets go of the focus: there is no one to end the edit for.
void InputField::onDisable() {
  Selectable::onDisable();
  if (!focused_) return;
  // Cleared here because forgetFocus resets UiSystem's reference but not this flag.
  focused_ = false;
  if (UiSystem* ui = UiSystem::find(engine())) ui->forgetFocus(*this);
}

void InputField::lateUpdate() {
  Selectable::lateUpdate();
  showText();  // `text` is a plain field that game code may set
}

}  // namespace engine
