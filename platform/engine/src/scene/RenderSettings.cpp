/*
 * Keeps the scene's ambient light, fog and sky values in one component found through the engine.
 * Named float properties can be set and read as well, and are kept in a map apart from the
 * rotation, which has its own field.
 */
#include "engine/scene/RenderSettings.h"

#include "engine/Engine.h"

namespace engine {

TORVANE_DEFINE_TYPE(RenderSettings)

namespace {
constexpr std::string_view kRotation = "_Rotation";
}

void RenderSettings::reflect(TypeBuilder<RenderSettings>& t) {
  t.field("ambientLight", &RenderSettings::ambientLight)
      .field("fog", &RenderSettings::fog)
      .field("fogColor", &RenderSettings::fogColor)
      .field("fogStartDistance", &RenderSettings::fogStartDistance)
      .field("fogEndDistance", &RenderSettings::fogEndDistance)
      .field("skybox", &RenderSettings::skybox)
      .field("skyZenith", &RenderSettings::skyZenith)
      .field("skyHorizon", &RenderSettings::skyHorizon)
      .field("skyGround", &RenderSettings::skyGround)
      .field("skyRotation", &RenderSettings::skyRotation)
      .field("skyClouds", &RenderSettings::skyClouds);
}

// Settings about to be destroyed are skipped, so null can come back while an old object still
// exists.
RenderSettings* RenderSettings::find(Engine& engine) {
  for (RenderSettings* s : engine.findObjectsOfType<RenderSettings>())
    if (!s->isDestroyPending()) return s;
  return nullptr;
}

// Creates an object with default settings when none is found; callers that must not create one use
// find.
RenderSettings& RenderSettings::of(Engine& engine) {
  if (RenderSettings* s = find(engine)) return *s;
  return *engine.createObject("RenderSettings").addComponent<RenderSettings>();
}

void RenderSettings::setFloat(std::string_view property, float value) {
  // The rotation goes to the reflected field, so both ways of setting it share one value.
  if (property == kRotation) skyRotation = value;
  else skyProperties_.insert_or_assign(std::string(property), value);
}

float RenderSettings::getFloat(std::string_view property) const {
  if (property == kRotation) return skyRotation;
  auto it = skyProperties_.find(property);
  // An unset property reads as 0; hasFloat tells that apart from a stored 0.
  return it == skyProperties_.end() ? 0.0f : it->second;
}

bool RenderSettings::hasFloat(std::string_view property) const {
  return property == kRotation || skyProperties_.find(property) != skyProperties_.end();
}

}  // namespace engine
