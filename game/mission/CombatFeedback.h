#pragma once
// What the player feels of a fight, on the HUD: the player's health as a bar and a number, a red
// edge round the screen that flares on every hurt and fades, a marker at the crosshair when the
// player's shot lands (white for a hit, red for a kill, gold for a head shot, with a sound of its
// own for a head shot). The weapon in hand's magazine and reserve stand on the mission's own
// ammunition counter, written with `ammunitionText` below.
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shooter {
class WeaponBehaviour;
}

namespace torvane {

// A weapon's ammunition as the HUD shows it: the magazine and the reserve with `separator` between
// ("12 | 24"), or "-" for a blade or bare hands, which fire no rounds.
std::string ammunitionText(const shooter::WeaponBehaviour& weapon, const char* separator);

class CombatFeedback : public engine::Behaviour {
  TORVANE_COMPONENT(CombatFeedback, engine::Behaviour)
 public:
  enum class Marker : std::int32_t { None = 0, Hit = 1, Kill = 2, HeadShot = 3 };

  engine::Ref<engine::Image> healthFill;     // a filled image: its fill is the health's share
  engine::Ref<engine::Text> healthText;      // the hit points, whole
  engine::Ref<engine::GameObject> hurtEdge;  // the red edge; its images fade together
  engine::Ref<engine::Text> hitMarker;       // at the crosshair
  std::shared_ptr<const engine::AudioClip> headShotSound;  // hits and kills sound from the soldier
  float hurtSeconds = 0.6f;    // how long the edge takes to fade after a hurt
  float markerSeconds = 0.3f;  // how long a marker stays

  // Runtime state.
  Marker marker = Marker::None;  // the marker showing, none when it has gone
  float lastHealth = -1;         // the hit points last frame; -1 before the first
  double hurtAt = -1e9;          // game time of the last hurt
  double markedAt = -1e9;        // game time of the last marker

  void onEnable() override;
  void update() override;
  void ShowMarker(Marker kind);
  static void reflect(engine::TypeBuilder<CombatFeedback>& t);

 private:
  void showHealth();
  void fadeHurtEdge();
  void fadeMarker();
};

}  // namespace torvane

TORVANE_ENUM(torvane::CombatFeedback::Marker, {torvane::CombatFeedback::Marker::None, "None"},
             {torvane::CombatFeedback::Marker::Hit, "Hit"}, {torvane::CombatFeedback::Marker::Kill, "Kill"},
             {torvane::CombatFeedback::Marker::HeadShot, "HeadShot"})
