#pragma once
// A patrol route: the positions of this object's children, in order.
#include <vector>

#include "engine/Component.h"

namespace shooter {

class WaypointGroup : public engine::Behaviour {
  TORVANE_COMPONENT(WaypointGroup, engine::Behaviour)
 public:
  bool loop = true;  // after the last point the route starts again (else it walks back)

  static void reflect(engine::TypeBuilder<WaypointGroup>& t);

  int count() const;
  engine::Vec3 point(int index) const;
  // The index after `index` on a route walked in `direction` (+1 or −1, turned at the ends when
  // the route does not loop).
  int next(int index, int& direction) const;
};

}  // namespace shooter
