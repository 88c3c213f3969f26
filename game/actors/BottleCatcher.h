#pragma once
// A catching volume on the range: every bottle (tagged "Exploder") that falls into it scores,
// rings its sound and is replaced by its break effect.
#include "actors/ArcherTargetParent.h"

namespace torvane {

class BottleCatcher : public ArcherTargetParent {
  TORVANE_COMPONENT(BottleCatcher, ArcherTargetParent)
 public:
  engine::Ref<engine::AudioSource> audioSource;  // its own, fetched on the first frame

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<BottleCatcher>& t);
};

}  // namespace torvane
