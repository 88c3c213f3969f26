/*
 * Keeps a button's stored sprite and the image that displays it in step, both when the button
 * wakes and on later changes.
 */
#include "touch/TouchButton.h"

#include "engine/Engine.h"

namespace touch {

engine::Image* TouchButton::targetImage() const {
  if (engine::Image* set = image.get()) return set;
  return getComponent<engine::Image>();
}

void TouchButton::awake() {
  if (sprite)
    if (engine::Image* shown = targetImage()) shown->sprite = sprite;
}

void TouchButton::SetSprite(std::shared_ptr<const engine::Sprite> newSprite) {
  sprite = std::move(newSprite);
  // Reads the member because the move above has emptied newSprite.
  if (engine::Image* shown = targetImage()) shown->sprite = sprite;
}

void TouchButton::reflect(engine::TypeBuilder<TouchButton>& t) {
  t.field("buttonName", &TouchButton::buttonName);
  t.field("image", &TouchButton::image);
  t.field("sprite", &TouchButton::sprite);
}

TORVANE_DEFINE_TYPE(TouchButton)

}  // namespace touch
