#pragma once
// On the player's full-body cutscene model: the items it can hold in third-person views (the bomb
// it plants).
#include "engine/Component.h"

namespace torvane {

class ModelInventory : public engine::Behaviour {
  TORVANE_COMPONENT(ModelInventory, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> bombModel;  // shown in the model's hand while it plants

  static void reflect(engine::TypeBuilder<ModelInventory>& t);
};

}  // namespace torvane
