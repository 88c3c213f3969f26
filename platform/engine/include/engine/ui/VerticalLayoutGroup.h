#pragma once
// Stacks its children from the top down, `spacing` apart. With childStretch every child is as wide
// as the inner rectangle; otherwise each keeps its width and is aligned across by childAlignment.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
  TORVANE_COMPONENT(VerticalLayoutGroup, LayoutGroup)
 public:
  float spacing = 0;
  bool childStretch = false;

  static void reflect(TypeBuilder<VerticalLayoutGroup>& t);

  void layoutChildren() override;
  Vec2 preferredSize() const override;
};

}  // namespace engine
