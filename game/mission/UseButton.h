#pragma once
// The icon on the interact button and on the touch controls' use button: the item or action on
// offer, or the button's default icon when there is none.
#include <memory>

#include "engine/Component.h"

namespace torvane {

class UseButton : public engine::Behaviour {
  TORVANE_COMPONENT(UseButton, engine::Behaviour)
 public:
  std::shared_ptr<const engine::Sprite> defaultUseImage;  // used when no icon is given
  engine::Ref<engine::GameObject> spriteButton;  // carries the image (and the touch button); none: this object
  engine::Ref<engine::GameObject> lockImage;

  void ShowInteractImage(std::shared_ptr<const engine::Sprite> interactImg);
  void ShowUseImage(std::shared_ptr<const engine::Sprite> pickUpImage, bool weaponUnocked);
  static void reflect(engine::TypeBuilder<UseButton>& t);

 private:
  const std::shared_ptr<const engine::Sprite>& orDefault(const std::shared_ptr<const engine::Sprite>& sprite) const {
    return sprite ? sprite : defaultUseImage;
  }
};

}  // namespace torvane
