/*
 * Fetches the Hooks object that the given engine holds as a service.
 */
#include "shooter/Hooks.h"

#include "engine/Engine.h"

namespace shooter {

Hooks& Hooks::of(engine::Engine& engine) { return engine.service<Hooks>(); }

}  // namespace shooter
