/*
 * Two inputs drive this HUD feedback: the shot-landed hook, which calls ShowMarker at once, and
 * the player's hit points, which update compares with last frame's. Both stamp a game time,
 * markedAt or hurtAt, and the fading and hiding are worked out from that stamp each frame.
 * showHealth runs before fadeHurtEdge, so a hurt flares in the same frame that finds it.
 */
#include "mission/CombatFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooter/FPSPlayer.h"
#include "shooter/Hooks.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PlayerWeapons.h"
#include "shooter/WeaponBehaviour.h"

namespace torvane {

namespace {

constexpr float kHurtEdgeAlpha = 0.55f;

engine::Color markerColour(CombatFeedback::Marker kind) {
  switch (kind) {
    case CombatFeedback::Marker::Kill: return {1, 0.2f, 0.15f, 1};
    case CombatFeedback::Marker::HeadShot: return {1, 0.8f, 0.2f, 1};
    default: return {1, 1, 1, 1};
  }
}

// A fade from 1 to 0 over `seconds` after `since`.
float fadeAfter(double now, double since, float seconds) {
  // Also keeps a zero duration out of the division below.
  if (seconds <= 0) return 0;
  // With 0.6 seconds, a moment 0.15 seconds after the hurt gives 1 - 0.25 = 0.75. The initial
  // stamp of -1e9 clamps to 0, so the edge stays hidden before the first hurt.
  return std::clamp(1.0f - static_cast<float>(now - since) / seconds, 0.0f, 1.0f);
}

}  // namespace

void CombatFeedback::onEnable() {
  shooter::Hooks& hooks = shooter::Hooks::of(engine());
  // The head test comes first, so a fatal head shot is marked as a head shot, not as a kill.
  hooks.playerShotLanded.connect(*this, [this](engine::GameObject&, bool head, bool killed) {
    ShowMarker(head ? Marker::HeadShot : killed ? Marker::Kill : Marker::Hit);
  });
}

// A head shot outranks a kill, a kill a plain hit: the marker tells the best of what just landed.
void CombatFeedback::ShowMarker(Marker kind) {
  const double now = engine().time();
  const bool showing = marker != Marker::None && now - markedAt < markerSeconds;
  // The enum's numbers are the ranking, so their order matters: a Hit (1) landing during a Kill
  // (2) leaves the kill's marker up and restarts its time.
  if (showing && static_cast<int>(kind) < static_cast<int>(marker)) kind = marker;
  marker = kind;
  markedAt = now;
  if (hitMarker) {
    hitMarker->color = markerColour(kind);
    hitMarker->fontSize = kind == Marker::Hit ? 30 : 40;
    hitMarker->gameObject().setActive(true);
  }
  if (kind == Marker::HeadShot && headShotSound)
    if (auto* audio = getComponent<engine::AudioSource>()) audio->PlayOneShot(headShotSound, 1);
}

void CombatFeedback::update() {
  showHealth();
  fadeHurtEdge();
  fadeMarker();
}

// The health comes from the framework's player; a drop since last frame is a hurt.
void CombatFeedback::showHealth() {
  const shooter::FPSPlayer* player = shooter::NPCRegistry::of(engine()).player();
  if (!player) return;
  const float health = std::max(0.0f, player->hitPoints);
  // lastHealth is -1 until the first reading, which therefore cannot count as a hurt.
  if (lastHealth >= 0 && health < lastHealth) hurtAt = engine().time();
  lastHealth = health;
  if (healthFill) healthFill->setFillAmount(player->maxHitPoints > 0 ? health / player->maxHitPoints : 0);
  // Rounded up: 0.4 hit points read as 1, so 0 appears only when none are left.
  if (healthText) healthText->setText(std::to_string(static_cast<int>(std::ceil(health))));
}

void CombatFeedback::fadeHurtEdge() {
  if (!hurtEdge) return;
  const float strength = fadeAfter(engine().time(), hurtAt, hurtSeconds);
  hurtEdge->setActive(strength > 0);
  if (strength <= 0) return;
  // Only alpha is written, so each image keeps its own tint; at strength 0.75 it becomes 0.55 *
  // 0.75, about 0.41.
  for (engine::Image* edge : hurtEdge->getComponentsInChildren<engine::Image>()) edge->color.a = kHurtEdgeAlpha * strength;
}

void CombatFeedback::fadeMarker() {
  if (marker == Marker::None || engine().time() - markedAt < markerSeconds) return;
  marker = Marker::None;
  if (hitMarker) hitMarker->gameObject().setActive(false);
}

std::string ammunitionText(const shooter::WeaponBehaviour& weapon, const char* separator) {
  if (weapon.isMelee()) return "-";
  return std::to_string(weapon.bulletsLeft) + separator + std::to_string(weapon.ammo);
}

void CombatFeedback::reflect(engine::TypeBuilder<CombatFeedback>& t) {
  t.field("healthFill", &CombatFeedback::healthFill);
  t.field("healthText", &CombatFeedback::healthText);
  t.field("hurtEdge", &CombatFeedback::hurtEdge);
  t.field("hitMarker", &CombatFeedback::hitMarker);
  t.field("headShotSound", &CombatFeedback::headShotSound);
  t.field("hurtSeconds", &CombatFeedback::hurtSeconds);
  t.field("markerSeconds", &CombatFeedback::markerSeconds);
  t.state("marker", &CombatFeedback::marker);
  t.state("lastHealth", &CombatFeedback::lastHealth);
  t.state("hurtAt", &CombatFeedback::hurtAt);
  t.state("markedAt", &CombatFeedback::markedAt);
}

TORVANE_DEFINE_TYPE(CombatFeedback)

}  // namespace torvane
