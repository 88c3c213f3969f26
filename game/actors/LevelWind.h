#pragma once
// A campaign level's wind, from its entry in the level table: at the level start every weapon of
// the player that looses projectiles takes the entry's direction into its wind holder (one of the
// standard strength when the scene gave it none), so that its arrows drift with it, and the HUD's
// wind panel shows it. A level without wind shows no panel; survival has none.
namespace torvane {

class GamePlay;

void GiveLevelWind(GamePlay& mission);

}  // namespace torvane
