#pragma once
// A volume where escorted civilians reach safety: every civilian that walks in reports the
// objective "Civilian" once per entry. The volume stays.
#include "engine/Component.h"

namespace torvane {

class ExtractionPoint : public engine::Behaviour {
  TORVANE_COMPONENT(ExtractionPoint, engine::Behaviour)
 public:
  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<ExtractionPoint>& t);
};

}  // namespace torvane
