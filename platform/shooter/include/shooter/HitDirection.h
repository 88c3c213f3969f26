#pragma once
// From which side the player was hit, for the HUD's hit arrows.
#include "engine/Math.h"

namespace shooter {

enum HitSide : int { kHitFront = 1, kHitBack = 2, kHitRight = 3, kHitLeft = 4 };

// The signed angle in degrees from `from` to `to` about `up`, in −180..180: positive when `to` is
// turned clockwise from `from` seen from above (from +Z towards +X about +Y). Both are flattened
// onto the plane across `up` first. It is rounded to a thousandth of a degree, so that a facing set
// exactly on a band edge lands on that edge.
float signedAngleAbout(engine::Vec3 from, engine::Vec3 to, engine::Vec3 up);

// The side for an angle a between the player's facing and the attacker's, tested in this order:
// 40 < a < 120 left, −120 < a < −60 right, −140 < a < 140 back, else front. The bands are not
// mirror images of each other: an attacker facing the player head-on gives front.
int hitSideForAngle(float a);

// The side for a player facing `playerForward` (with its up axis) hit by an attacker facing
// `attackerForward`.
int hitSide(engine::Vec3 playerForward, engine::Vec3 playerUp, engine::Vec3 attackerForward);

}  // namespace shooter
