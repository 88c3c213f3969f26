#include "core/Session.h"

#include "engine/Engine.h"

namespace torvane {

Session& Session::of(engine::Engine& engine) { return engine.service<Session>(); }

Session& Session::current() {
  if (!engine::Engine::hasCurrent()) throw engine::NullReference("the game's state was used with no engine running");
  return of(engine::Engine::current());
}

}  // namespace torvane
