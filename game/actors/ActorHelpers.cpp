/*
 * Turns headings by a fraction and places template copies, without state of its own.
 */
#include "actors/ActorHelpers.h"

#include <algorithm>

#include "engine/Engine.h"

namespace torvane {

engine::Quat turnTowards(engine::Quat from, engine::Quat to, float fraction) {
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  // q and -q are the same rotation; a negative dot product means the blend would go the long way
  // round.
  if (glm::dot(from, to) < 0) to = -to;
  const engine::Quat blended = from * (1 - t) + to * t;
  const float length = glm::length(blended);
  return length > 1e-6f ? blended / length : to;
}

engine::GameObject* copyAt(engine::Engine& engine, const engine::Template& tmpl, engine::Vec3 position) {
  engine::GameObject* copy = engine.instantiate(tmpl);
  if (copy) copy->transform().setPosition(position);
  return copy;
}

}  // namespace torvane
