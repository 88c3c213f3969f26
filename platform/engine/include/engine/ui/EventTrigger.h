#pragma once
// Fires event lists on the raw pointer events of its element: press (down), release (up), click
// (down and up on it), and the pointer coming over it or leaving it. "Hold to interact" binds the
// press and the release. It takes every pointer event of its element, so the events do not go on
// to a button on a parent object.
#include "engine/Component.h"
#include "engine/EventList.h"

namespace engine {

class EventTrigger : public Behaviour {
  TORVANE_COMPONENT(EventTrigger, Behaviour)
 public:
  EventList pointerDown;
  EventList pointerUp;
  EventList pointerClick;
  EventList pointerEnter;
  EventList pointerExit;

  static void reflect(TypeBuilder<EventTrigger>& t);
};

}  // namespace engine
