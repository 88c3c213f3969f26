#pragma once
// Base of the layout groups: an element that places its children (the active ones with a
// RectTransform, in sibling order) inside its rectangle less its padding, and knows the size that
// holds them (which a ContentSizeFitter gives the element). The UI service lays out every group
// after the late per-frame callbacks of each frame and once a scene has loaded, children's groups
// before their parents'; UiSystem::layout() does it at once for code that reads positions.
//
// A placed child is anchored at its parent's top-left corner (anchors {0, 1}), keeps its pivot and
// gets its position and size from the group; a group aligns the block of its children in its inner
// rectangle by childAlignment.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Reflection.h"
#include "engine/scene/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

// Space kept free inside an element's edges, in canvas units.
struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  static void reflect(RecordBuilder<RectOffset>& r) {
    r.field("left", &RectOffset::left).field("right", &RectOffset::right).field("top", &RectOffset::top)
        .field("bottom", &RectOffset::bottom);
  }
};

class LayoutGroup : public Behaviour {
  TORVANE_COMPONENT(LayoutGroup, Behaviour)
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  static void reflect(TypeBuilder<LayoutGroup>& t);

  virtual void layoutChildren() {}
  // The width and height that hold every child with the padding and spacing.
  virtual Vec2 preferredSize() const { return {padding.left + padding.right, padding.top + padding.bottom}; }

  // The children that are laid out.
  std::vector<RectTransform*> laidOutChildren() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  LayoutGroup() = default;
  // The inner rectangle's size (the element's size less the padding), never negative.
  Vec2 innerSize() const;
  // Where the block of `block` size starts in the inner rectangle along each axis, measured from
  // its top-left corner (Y down), by the alignment.
  Vec2 alignedStart(Vec2 block) const;
  // Puts a child with its top-left corner at `topLeft` (from the inner rectangle's top-left
  // corner, Y down) with the size `size`.
  void place(RectTransform& child, Vec2 topLeft, Vec2 size) const;
  static Vec2 sizeOf(const RectTransform& child);
  // For the horizontal (axis 0) and vertical (axis 1) groups: the children one after another along
  // the axis, `spacing` apart; with `stretch` as long across as the inner rectangle.
  Vec2 linePreferredSize(int axis, float spacing) const;
  void layoutLine(int axis, float spacing, bool stretch);
};

}  // namespace engine
