/*
 * Treats the child transforms, in order, as a path to step through by index.
 */
#include "shooter/WaypointGroup.h"

#include "engine/Engine.h"

namespace shooter {

void WaypointGroup::reflect(engine::TypeBuilder<WaypointGroup>& t) { t.field("loop", &WaypointGroup::loop); }

int WaypointGroup::count() const { return transform().childCount(); }

engine::Vec3 WaypointGroup::point(int index) const { return transform().child(index)->position(); }

// Without loop the path turns back at its ends: with 3 points, index 2 and direction 1 give
// direction -1 and index 1.
int WaypointGroup::next(int index, int& direction) const {
  const int n = count();
  if (n <= 1) return 0;
  if (loop) return (index + 1) % n;
  if (index + direction < 0 || index + direction >= n) direction = -direction;
  return index + direction;
}

TORVANE_DEFINE_TYPE(WaypointGroup)

}  // namespace shooter
