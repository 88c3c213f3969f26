/*
 * Arranges child elements in a single line by passing axis 1, the spacing and, for placement, the
 * stretch flag to the shared line-layout helpers.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

TORVANE_DEFINE_TYPE(VerticalLayoutGroup)

void VerticalLayoutGroup::reflect(TypeBuilder<VerticalLayoutGroup>& t) {
  t.field("spacing", &VerticalLayoutGroup::spacing).field("childStretch", &VerticalLayoutGroup::childStretch);
}

Vec2 VerticalLayoutGroup::preferredSize() const { return linePreferredSize(1, spacing); }

void VerticalLayoutGroup::layoutChildren() { layoutLine(1, spacing, childStretch); }

}  // namespace engine
