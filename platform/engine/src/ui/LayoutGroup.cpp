/*
 * Gives layout groups their shared arithmetic: which children count, the room inside the padding,
 * alignment and the placing of a line of children. A derived group calls linePreferredSize and
 * layoutLine with its axis, and layoutLine works through the children, calling place for each.
 * Enabling registers the group with UiSystem, whose layout pass then calls layoutChildren.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

TORVANE_DEFINE_TYPE(LayoutGroup)

void LayoutGroup::reflect(TypeBuilder<LayoutGroup>& t) {
  t.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

std::vector<RectTransform*> LayoutGroup::laidOutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    GameObject& o = child->gameObject();
    if (!o.activeSelf() || o.isDestroyPending()) continue;
    if (auto* rt = o.getComponent<RectTransform>()) out.push_back(rt);
  }
  return out;
}

Vec2 LayoutGroup::sizeOf(const RectTransform& child) {
  const auto r = child.rect();
  // Outside a root canvas there is no resolved rectangle, so sizeDelta stands in.
  return r ? Vec2{r->width, r->height} : child.sizeDelta;
}

Vec2 LayoutGroup::innerSize() const {
  const auto* own = getComponent<RectTransform>();
  const auto r = own ? own->rect() : std::nullopt;
  if (!r) return {0, 0};
  return {std::max(r->width - padding.left - padding.right, 0.0f),
          std::max(r->height - padding.top - padding.bottom, 0.0f)};
}

Vec2 LayoutGroup::alignedStart(Vec2 block) const {
  // The alignment counts row by row from the upper left: 5 gives 5 % 3 = 2, right, and 5 / 3 = 1,
  // middle. A block larger than the room makes spare negative.
  const int anchor = static_cast<int>(childAlignment);
  const float across = static_cast<float>(anchor % 3) * 0.5f;  // left, centre, right
  const float down = static_cast<float>(anchor / 3) * 0.5f;    // upper, middle, lower
  const Vec2 spare = innerSize() - block;
  return {spare.x * across, spare.y * down};
}

void LayoutGroup::place(RectTransform& child, Vec2 topLeft, Vec2 size) const {
  child.anchorMin = child.anchorMax = {0, 1};
  child.sizeDelta = size;
  // Y runs up, hence the minus. With padding 10, size 100 x 40 and a centred pivot, a child at (0,
  // 0) has its corner at (10, -10) and its position at (60, -30).
  const Vec2 corner{padding.left + topLeft.x, -(padding.top + topLeft.y)};
  child.anchoredPosition = {corner.x + child.pivot.x * size.x, corner.y - (1 - child.pivot.y) * size.y};
}

Vec2 LayoutGroup::linePreferredSize(int axis, float spacing) const {
  const int across = 1 - axis;
  Vec2 size{0, 0};
  const auto children = laidOutChildren();
  for (const RectTransform* child : children) {
    const Vec2 s = sizeOf(*child);
    size[axis] += s[axis];
    size[across] = std::max(size[across], s[across]);
  }
  // Gaps lie between children only: three of 50 with spacing 10 need 170.
  if (!children.empty()) size[axis] += spacing * static_cast<float>(children.size() - 1);
  // The qualified call avoids dispatch to a derived preferredSize, which would come back here.
  return size + LayoutGroup::preferredSize();
}

void LayoutGroup::layoutLine(int axis, float spacing, bool stretch) {
  const int across = 1 - axis;
  const Vec2 inner = innerSize();
  // Takes the base share off again to leave the children's block alone.
  Vec2 block = linePreferredSize(axis, spacing) - LayoutGroup::preferredSize();
  if (stretch) block[across] = inner[across];
  float along = alignedStart(block)[axis];
  for (RectTransform* child : laidOutChildren()) {
    Vec2 size = sizeOf(*child);
    if (stretch) size[across] = inner[across];
    Vec2 topLeft;
    topLeft[axis] = along;
    topLeft[across] = stretch ? 0 : alignedStart(size)[across];
    place(*child, topLeft, size);
    along += size[axis] + spacing;
  }
}

void LayoutGroup::onEnable() { UiSystem::of(engine()).track(*this); }

void LayoutGroup::onDisable() {
  if (UiSystem* ui = UiSystem::find(engine())) ui->untrack(*this);
}

}  // namespace engine
