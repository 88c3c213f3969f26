#pragma once
// Lines its children up from left to right, `spacing` apart. With childStretch every child is as
// tall as the inner rectangle; otherwise each keeps its height and is aligned by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
  TORVANE_COMPONENT(HorizontalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0;
  bool childStretch = false;

  static void reflect(TypeBuilder<HorizontalLayoutGroup>& t);

  void layoutChildren() override;
  Vec2 preferredSize() const override;
};

}  // namespace engine
