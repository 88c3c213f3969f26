/*
 * Copies a template first and positions the copy afterwards, so no rotation has to be passed; a
 * failed copy throws before it is used.
 */
#include "actors/Spawning.h"

#include "engine/Engine.h"

namespace torvane {

engine::GameObject& instantiateKeepingRotation(engine::Engine& engine, const engine::Template& tmpl,
                                               engine::Vec3 position) {
  engine::GameObject* copy = engine.instantiate(tmpl);
  if (!copy) throw engine::NullReference("a template could not be copied");
  copy->transform().setPosition(position);
  return *copy;
}

}  // namespace torvane
