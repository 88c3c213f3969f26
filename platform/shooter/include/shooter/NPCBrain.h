#pragma once
// A hostile NPC's brain: it looks for the player, chases through its NavMeshAgent, stops within
// range to aim and shoots, patrols a waypoint group or follows the player when told, and stands
// when there is nothing to do.
//
// Senses: the player is seen within `sightRange`, inside the `fieldOfView` cone around the NPC's
// facing (all around once alerted), with a clear line from the NPC's eyes. A seen player is
// remembered for `memorySeconds`; a hit alerts the NPC and its registered allies within
// `alertRadius`. Shots: one every `shotInterval` once the NPC has faced the player for
// `reactionSeconds`; each hits with a chance that falls from `accuracyNear` at point-blank range
// to `accuracyFar` at `attackRange` (a miss goes past the player, into whatever is behind).
#include <memory>

#include "engine/Component.h"

namespace engine {
class NavMeshAgent;
}

namespace shooter {

class FPSPlayer;
class WaypointGroup;

enum class NPCState { Idle, Patrol, Chase, Attack, Dead };

class NPCBrain : public engine::Behaviour {
  TORVANE_COMPONENT(NPCBrain, engine::Behaviour)
 public:
  bool followPlayer = false;  // chases the player wherever it is, seen or not
  bool patrol = false;        // walks `waypoints` while it has nothing better to do
  engine::Ref<WaypointGroup> waypoints;
  float sightRange = 40;
  float fieldOfView = 140;  // degrees, the whole cone
  float attackRange = 22;
  float memorySeconds = 6;
  float alertRadius = 15;
  float eyeHeight = 1.6f;
  float walkSpeed = 1.6f;
  float runSpeed = 4.5f;
  float turnSpeed = 360;  // degrees per second
  float reactionSeconds = 0.5f;
  float shotInterval = 0.9f;
  float shotDamage = 8;
  float accuracyNear = 0.9f;
  float accuracyFar = 0.35f;
  float senseInterval = 0.2f;
  engine::Ref<engine::Transform> muzzle;  // where shots leave; none: the eyes
  std::shared_ptr<const engine::AudioClip> shotSound;
  NPCState state = NPCState::Idle;
  int shotsFired = 0;

  static void reflect(engine::TypeBuilder<NPCBrain>& t);

  // Spawning settings (the game's spawners call these on a new NPC).
  void SetFollowPlayer(bool follow);
  void Patrol(WaypointGroup* route);
  // Something hurt this NPC or an ally nearby: it knows where the player is.
  void alert(engine::GameObject& attacker);
  void stopForDeath();

  // The chance that a shot from `distance` hits.
  float hitChanceAt(float distance) const;
  engine::Vec3 eyePosition() const;
  bool canSeePlayer() const { return seesPlayer_; }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void patrolOp(engine::GameObject* route);
  void sense(FPSPlayer& player);
  bool lineToPlayerClear(FPSPlayer& player, engine::Vec3 target) const;
  void chase(engine::Vec3 target, float now);
  void attack(FPSPlayer& player, float now);
  void walkRoute();
  void standStill();
  bool faceTowards(engine::Vec3 point);
  void shootAt(FPSPlayer& player);
  void hearAlarm(engine::Vec3 playerPosition);

  engine::NavMeshAgent* agent_ = nullptr;
  bool seesPlayer_ = false;
  bool alerted_ = false;
  double lastSeen_ = -1e9;
  double nextSense_ = 0;
  double aimSince_ = -1;
  double nextShot_ = 0;
  double nextRepath_ = 0;
  engine::Vec3 lastKnown_{0, 0, 0};
  int waypoint_ = 0;
  int routeDirection_ = 1;
};

}  // namespace shooter

TORVANE_ENUM(shooter::NPCState, {shooter::NPCState::Idle, "Idle"}, {shooter::NPCState::Patrol, "Patrol"},
             {shooter::NPCState::Chase, "Chase"}, {shooter::NPCState::Attack, "Attack"},
             {shooter::NPCState::Dead, "Dead"})
