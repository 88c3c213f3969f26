/*
 * Runs the stored event calls, which name a target object, a component and an operation, and then
 * the plain listener functions. A call or listener that fails is logged and the rest still run.
 */
#include "engine/EventList.h"

#include "engine/Engine.h"

namespace engine {

void EventList::forgetGoneTargets() {
  // A call's target tests false once its object is gone; listeners have no target and stay.
  std::erase_if(calls_, [](const EventCall& call) { return !call.target; });
}

void EventList::invoke() const {
  // Copies: a call may change this list (a button that rebinds itself, say).
  const auto calls = calls_;
  // Listeners are copied before the calls run, so one added by a call waits for the next invoke.
  const auto listeners = listeners_;
  for (const EventCall& call : calls) {
    GameObject* target = call.target.get();
    // Checked per call, since an earlier call may have destroyed this target. With no object to
    // ask for its engine, the log comes from the current engine, if there is one.
    if (!target) {
      if (Engine::hasCurrent()) Engine::current().log().error("event call " + call.component + "." + call.operation + ": its target is gone");
      continue;
    }
    Engine& engine = target->engine();
    Component* c = target->getComponent(call.component);
    const OpInfo* op = c ? c->type().findOp(call.operation) : nullptr;
    if (!op) {
      engine.log().error("event call: '" + target->name() + "' has no " + call.component + "." + call.operation);
      continue;
    }
    engine.safeCall(*c, [&] { op->call(*c, call.argument); });
  }
  for (const auto& listener : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      if (Engine::hasCurrent()) Engine::current().log().error(std::string("event listener failed: ") + e.what());
    }
  }
}

}  // namespace engine
