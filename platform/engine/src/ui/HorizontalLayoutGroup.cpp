/*
 * Lays children out in a row through LayoutGroup's shared line code with axis 0, so spacing runs
 * along x and stretching sets heights.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

TORVANE_DEFINE_TYPE(HorizontalLayoutGroup)

void HorizontalLayoutGroup::reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
  t.field("spacing", &HorizontalLayoutGroup::spacing).field("childStretch", &HorizontalLayoutGroup::childStretch);
}

Vec2 HorizontalLayoutGroup::preferredSize() const { return linePreferredSize(0, spacing); }

void HorizontalLayoutGroup::layoutChildren() { layoutLine(0, spacing, childStretch); }

}  // namespace engine
