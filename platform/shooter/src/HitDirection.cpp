/*
 * Works out which side a hit came from by comparing the attacker's facing with the player's, as a
 * signed angle about the player's up axis.
 */
#include "shooter/HitDirection.h"

#include "engine/Engine.h"

#include <cmath>

namespace shooter {

float signedAngleAbout(engine::Vec3 from, engine::Vec3 to, engine::Vec3 up) {
  up = glm::normalize(up);
  from -= up * glm::dot(from, up);
  to -= up * glm::dot(to, up);
  // A direction along the up axis has no heading; the 0 returned then counts as a hit from the
  // back.
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return 0;
  const double sine = glm::dot(up, glm::cross(from, to));
  const double cosine = glm::dot(from, to);
  const double degrees = std::atan2(sine, cosine) * 180.0 / 3.14159265358979323846;
  return static_cast<float>(std::round(degrees * 1000.0) / 1000.0);
}

// The angle is between facings: 0 means both look the same way, so the attacker is behind. The
// side ranges lie inside the back range and must be tested first: 50 is left, 130 back and 170
// front.
int hitSideForAngle(float a) {
  if (a > 40 && a < 120) return kHitLeft;
  if (a > -120 && a < -60) return kHitRight;
  if (a > -140 && a < 140) return kHitBack;
  return kHitFront;
}

int hitSide(engine::Vec3 playerForward, engine::Vec3 playerUp, engine::Vec3 attackerForward) {
  return hitSideForAngle(signedAngleAbout(playerForward, attackerForward, playerUp));
}

}  // namespace shooter
