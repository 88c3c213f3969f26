/*
 * Puts an icon on the button object, either straight into its image or through its touch button.
 * Both ways fall back to the default icon when given none, and throw an error naming the object
 * when the component is absent.
 */
#include "mission/UseButton.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "touch/TouchButton.h"

namespace torvane {

void UseButton::ShowInteractImage(std::shared_ptr<const engine::Sprite> interactImg) {
  // An unset link becomes this very object and stays so for later calls.
  if (!spriteButton) spriteButton.reset(&gameObject());
  auto* image = spriteButton->getComponent<engine::Image>();
  if (!image) throw engine::NullReference("'" + spriteButton->name() + "' has no image");
  image->sprite = orDefault(interactImg);
}

// The use button's picture belongs to the touch controls, which redraw it through their button.
void UseButton::ShowUseImage(std::shared_ptr<const engine::Sprite> pickUpImage, bool) {
  auto* button = spriteButton->getComponent<touch::TouchButton>();
  if (!button) throw engine::NullReference("'" + spriteButton->name() + "' has no touch button");
  button->SetSprite(orDefault(pickUpImage));
}

void UseButton::reflect(engine::TypeBuilder<UseButton>& t) {
  t.field("defaultUseImage", &UseButton::defaultUseImage);
  t.field("spriteButton", &UseButton::spriteButton);
  t.field("lockImage", &UseButton::lockImage);
}

TORVANE_DEFINE_TYPE(UseButton)

}  // namespace torvane
