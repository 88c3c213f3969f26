/*
 * Lends a level's ambient light, fog and sky values to the shared RenderSettings while the
 * component is enabled. onEnable saves the present values and writes its own over them; onDisable
 * puts the saved ones back. Both must cover the same set of fields, or a value would leak out of
 * the level.
 */
#include "engine/scene/LevelEnvironment.h"

#include "engine/Engine.h"
#include "engine/scene/RenderSettings.h"

namespace engine {

TORVANE_DEFINE_TYPE(LevelEnvironment)

void LevelEnvironment::reflect(TypeBuilder<LevelEnvironment>& t) {
  t.field("ambientLight", &LevelEnvironment::ambientLight)
      .field("fog", &LevelEnvironment::fog)
      .field("fogColor", &LevelEnvironment::fogColor)
      .field("fogStartDistance", &LevelEnvironment::fogStartDistance)
      .field("fogEndDistance", &LevelEnvironment::fogEndDistance)
      .field("skyZenith", &LevelEnvironment::skyZenith)
      .field("skyHorizon", &LevelEnvironment::skyHorizon)
      .field("skyGround", &LevelEnvironment::skyGround)
      .field("skyClouds", &LevelEnvironment::skyClouds);
}

void LevelEnvironment::onEnable() {
  RenderSettings& rs = RenderSettings::of(engine());
  // This copy must come before the assignments below. The values go in by position, so their order
  // must match the members of saved_.
  saved_ = {rs.ambientLight, rs.fogColor,       rs.skyZenith,      rs.skyHorizon, rs.skyGround,
            rs.fog,          rs.fogStartDistance, rs.fogEndDistance, rs.skyClouds};
  rs.ambientLight = ambientLight;
  rs.fog = fog;
  rs.fogColor = fogColor;
  rs.fogStartDistance = fogStartDistance;
  rs.fogEndDistance = fogEndDistance;
  rs.skyZenith = skyZenith;
  rs.skyHorizon = skyHorizon;
  rs.skyGround = skyGround;
  rs.skyClouds = skyClouds;
  applied_ = true;
}

void LevelEnvironment::onDisable() {
  // Without a matching onEnable, saved_ holds nothing worth writing back.
  if (!applied_) return;
  applied_ = false;
  // find is used here because of would create a new settings object when none is left.
  RenderSettings* rs = RenderSettings::find(engine());
  if (!rs) return;  // the scene is going: nothing to give back
  rs->ambientLight = saved_.ambientLight;
  rs->fog = saved_.fog;
  rs->fogColor = saved_.fogColor;
  rs->fogStartDistance = saved_.fogStartDistance;
  rs->fogEndDistance = saved_.fogEndDistance;
  rs->skyZenith = saved_.skyZenith;
  rs->skyHorizon = saved_.skyHorizon;
  rs->skyGround = saved_.skyGround;
  rs->skyClouds = saved_.skyClouds;
}

}  // namespace engine
