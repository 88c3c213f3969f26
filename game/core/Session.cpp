/*
 * Looks the session up as a service of the engine, so callers of current() get an exception, not
 * stale state, when no engine runs.
 */
#include "core/Session.h"

#include "engine/Engine.h"

namespace torvane {

Session& Session::of(engine::Engine& engine) { return engine.service<Session>(); }

Session& Session::current() {
  if (!engine::Engine::hasCurrent()) throw engine::NullReference("the game's state was used with no engine running");
  return of(engine::Engine::current());
}

bool developerKeysOn(engine::Engine& engine) {
  return Session::of(engine).developer || engine.prefs().getInt("developer", 0) == 1;
}

}  // namespace torvane
