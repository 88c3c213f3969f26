#pragma once
// Copies of templates placed in the level by the spawners and targets.
#include <memory>

#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
class Template;
}  // namespace engine

namespace torvane {

// A copy of `tmpl` at `position` that keeps the template's own rotation. Moving an object puts
// its navigation agent and physics body there too, so a copy may be placed after it is made.
engine::GameObject& instantiateKeepingRotation(engine::Engine& engine, const engine::Template& tmpl,
                                               engine::Vec3 position);

}  // namespace torvane
