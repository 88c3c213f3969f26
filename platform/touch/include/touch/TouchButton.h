#pragma once
// One on-screen touch button (fire, jump, use…): a name the game addresses it by, and the sprite
// its image shows. The game swaps the sprite to show what the button does now (the use button
// shows the item in reach, say).
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"

namespace touch {

class TouchButton : public engine::Behaviour {
  TORVANE_COMPONENT(TouchButton, engine::Behaviour)
 public:
  std::string buttonName;
  engine::Ref<engine::Image> image;             // when not set, the image on the same object
  std::shared_ptr<const engine::Sprite> sprite;  // shown by the image; none keeps the image's own

  // Shows `newSprite` from now on (none clears the image's sprite to a plain rectangle).
  void SetSprite(std::shared_ptr<const engine::Sprite> newSprite);
  engine::Image* targetImage() const;

  void awake() override;
  static void reflect(engine::TypeBuilder<TouchButton>& t);
};

}  // namespace touch
