#pragma once
// An archery board: every arrow that sticks in it (the framework retags stuck arrows "Usable")
// pays its points, or takes them when it is a board that must not be hit. The board stays as it
// is and scores again for every further arrow.
#include <vector>

#include "actors/ArcherTargetParent.h"

namespace torvane {

class ArcherProp : public ArcherTargetParent {
  TORVANE_COMPONENT(ArcherProp, ArcherTargetParent)
 public:
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerStay(engine::Collider& other) override;
  static void reflect(engine::TypeBuilder<ArcherProp>& t);

 private:
  void usableIn(engine::Collider& other);
  std::vector<engine::Ref<engine::Collider>> counted_;  // the arrows in it that have scored
};

}  // namespace torvane
