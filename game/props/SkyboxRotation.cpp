/*
 * Writes the clock into the sky's rotation as an absolute value each frame, so no angle is added
 * up or stored here.
 */
#include "props/SkyboxRotation.h"

#include "engine/Engine.h"
#include "engine/scene/RenderSettings.h"

namespace torvane {

void SkyboxRotation::update() {
  engine::RenderSettings::of(engine()).setFloat("_Rotation", static_cast<float>(engine().time()));
}

void SkyboxRotation::reflect(engine::TypeBuilder<SkyboxRotation>&) {}

TORVANE_DEFINE_TYPE(SkyboxRotation)

}  // namespace torvane
