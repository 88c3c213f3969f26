/*
 * Sizes a RectTransform to the preferred size of the LayoutGroup on the same object, separately
 * for each axis. It registers with the UI system while enabled, and fit does the work.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(ContentSizeFitter)

void ContentSizeFitter::reflect(TypeBuilder<ContentSizeFitter>& t) {
  t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}

// The size is the anchors' span of the parent plus sizeDelta, so sizeDelta takes what the span
// does not give.
void ContentSizeFitter::fit() {
  const auto* group = getComponent<LayoutGroup>();
  auto* rt = getComponent<RectTransform>();
  const Transform* parent = transform().parent();
  // A group, a rect and a parent with a frame are all needed; otherwise the size stays as it is.
  if (!group || !rt || !parent) return;
  const auto outer = RectTransform::frameOf(parent->gameObject());
  if (!outer) return;
  const Vec2 preferred = group->preferredSize();
  // In a parent 400 wide, anchors at 0 and 0.5 span 200, so a preferred width of 260 gives a
  // sizeDelta of 60. Anchors that coincide span 0, and sizeDelta is then the full size.
  const Vec2 span = Vec2(outer->local.width, outer->local.height) * (rt->anchorMax - rt->anchorMin);
  if (horizontalFit == FitMode::PreferredSize) rt->sizeDelta.x = preferred.x - span.x;
  if (verticalFit == FitMode::PreferredSize) rt->sizeDelta.y = preferred.y - span.y;
}

void ContentSizeFitter::onEnable() { UiSystem::of(engine()).track(*this); }

void ContentSizeFitter::onDisable() {
  if (UiSystem* ui = UiSystem::find(engine())) ui->untrack(*this);
}

}  // namespace engine
