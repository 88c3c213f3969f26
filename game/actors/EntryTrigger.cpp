/*
 * Runs the event list on the first entry with the matching tag and ignores the rest.
 */
#include "actors/EntryTrigger.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"

namespace torvane {

void EntryTrigger::onTriggerEnter(engine::Collider& other) {
  if (entered || !other.gameObject().compareTag(entryTag)) return;
  // Set before the events run, so an entry they cause cannot start the list again.
  entered = true;
  onEntered.invoke();
}

void EntryTrigger::reflect(engine::TypeBuilder<EntryTrigger>& t) {
  t.field("entryTag", &EntryTrigger::entryTag);
  t.field("onEntered", &EntryTrigger::onEntered);
  t.state("entered", &EntryTrigger::entered);
}

TORVANE_DEFINE_TYPE(EntryTrigger)

}  // namespace torvane
