#pragma once
// An innocent person the player escorts or protects. Once told to follow, it looks around itself
// once a second: the player within reach becomes whom it runs after, and an extraction point within
// reach takes over for good. It runs to its target on its navigation agent, stops close by and
// starts again once the target has drawn away. Its death fails the mission, with a text that says
// whether the player killed it. A hostage starts posed and is released by a scene event.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "shooter/Receivers.h"

namespace engine {
class Animator;
class CharacterController;
class NavMeshAgent;
}  // namespace engine

namespace torvane {

class CivilianAI : public engine::Behaviour, public shooter::CivilianTarget {
  TORVANE_COMPONENT(CivilianAI, engine::Behaviour)
 public:
  // Only Idle and Run are entered; in Walk the follow step does nothing.
  enum class AIState : std::int32_t { Idle = 0, Walk = 1, Run = 2 };

  static constexpr float kSearchSeconds = 1;  // between two looks around
  static constexpr float kRestartBand = 5;    // how much further than the stopping distance it lets the target go

  engine::Ref<engine::CharacterController> controller;
  engine::Ref<engine::Animator> animator;  // "movementX" and the "Chat" state
  AIState aiState = AIState::Idle;
  engine::Ref<engine::Transform> player;  // the follow target: the player, later the extraction point
  int health = 100;
  int maxHealth = 100;
  float speed = 4;
  engine::Quat rot{1, 0, 0, 0};
  bool followPlayer = false;
  float detectDistance = 30;
  float approachDistance = 5;
  float dist = 0;
  bool dead = false;
  std::shared_ptr<const engine::Template> deadBody;
  bool searchTarget = true;
  float next = 0;  // game time of the next search
  engine::Ref<engine::NavMeshAgent> agent;

  void SearchForTarget();
  void Movement();
  void Stop();
  // A hit: the player's shot ("Player") or a blast ("Enemy").
  void ApplyDamage(int dmg, const std::string& attackerTag);
  // Releases a posed hostage: the hands are let go, it talks, and it starts to follow.
  void RestoreBehaviour();

  void onCivilianHit(int damage, const std::string& attackerTag) override { ApplyDamage(damage, attackerTag); }

  void start() override;
  void update() override;
  static void reflect(engine::TypeBuilder<CivilianAI>& t);

 private:
  void followStep();
  void setMovement(float value);
};

}  // namespace torvane

TORVANE_ENUM(torvane::CivilianAI::AIState, {torvane::CivilianAI::AIState::Idle, "Idle"},
             {torvane::CivilianAI::AIState::Walk, "Walk"}, {torvane::CivilianAI::AIState::Run, "Run"})
