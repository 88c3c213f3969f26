#pragma once
// Small pieces the actors share: turning by a fraction towards a heading, and copying a template
// to a place while keeping the template's own rotation.
#include "engine/Math.h"

namespace engine {
class Engine;
class GameObject;
class Template;
}  // namespace engine

namespace torvane {

// The normalised linear blend from `from` towards `to` by `fraction` (clamped to 0..1), along the
// shorter way round.
engine::Quat turnTowards(engine::Quat from, engine::Quat to, float fraction);

// A copy of `tmpl` at `position`, turned as the template itself is.
engine::GameObject* copyAt(engine::Engine& engine, const engine::Template& tmpl, engine::Vec3 position);

}  // namespace torvane
