#pragma once
// The process-wide holder of the progress record. The first holder created in a run becomes
// `Instance` (kept in the session) and survives scene loads; every part of the game reads and
// changes `SingltonClass::Instance()->data` in place and saves it at once.
#include <memory>

#include "core/GameData.h"
#include "engine/Component.h"

namespace torvane {

class SingltonClass : public engine::Behaviour {
  TORVANE_COMPONENT(SingltonClass, engine::Behaviour)
 public:
  // The run's holder; reads as gone until the first one is created.
  static engine::Ref<SingltonClass>& Instance();
  std::shared_ptr<GameData> data = std::make_shared<GameData>();

  void awake() override;
  static void reflect(engine::TypeBuilder<SingltonClass>& t);
};

}  // namespace torvane
