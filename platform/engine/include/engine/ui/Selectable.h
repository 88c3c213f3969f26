#pragma once
// Base of the elements a player can use (buttons, toggles, input fields): the interactable switch,
// the hover and press state the UI service keeps, and the colour transition of the target graphic.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Reflection.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;

  static void reflect(RecordBuilder<ColorBlock>& r) {
    r.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
  }
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Behaviour {
  TORVANE_COMPONENT(Selectable, Behaviour)
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // when not set, the graphic on the same object

  static void reflect(TypeBuilder<Selectable>& t);

  void setInteractable(bool on) { interactable = on; }
  bool isHovered() const { return hovered_; }
  bool isPressed() const { return pressed_; }
  SelectionState state() const;
  Color transitionColor() const;   // the colour of `state()`, times the multiplier
  Graphic* tintedGraphic() const;  // targetGraphic, else the graphic on the same object

  // Pointer events, from the UI service. Presses only register while interactable.
  virtual void pointerEnter();
  virtual void pointerExit();
  virtual void pointerDown();
  virtual void pointerUp();
  virtual void pointerClick() {}

  void lateUpdate() override;
  void onDisable() override;

 protected:
  Selectable() = default;
  void applyTint();

 private:
  bool hovered_ = false;
  bool pressed_ = false;
};

}  // namespace engine
