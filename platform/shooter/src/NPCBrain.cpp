/*
 * Decides each frame whether an NPC attacks, chases, patrols or stands still, and steers its
 * NavMeshAgent to match. The choice rests on a memory of the player (seesPlayer_, alerted_,
 * lastSeen_, lastKnown_) that sense() refreshes at intervals and hearAlarm() fills when an alert
 * is raised. An attack turns the NPC first, waits out a reaction time and then fires with
 * shootAt(). stopForDeath() ends all this, and nothing here leaves the Dead state again.
 */
#include "shooter/NPCBrain.h"

#include "shooter/CombatEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/world/NavMeshAgent.h"
#include "shooter/Ballistics.h"
#include "shooter/FPSPlayer.h"
#include "shooter/NPCRegistry.h"
#include "shooter/PositionalAudio.h"
#include "shooter/WaypointGroup.h"

namespace shooter {

using engine::Vec3;

namespace {
constexpr double kRepathSeconds = 0.25;
constexpr float kShotReachFactor = 2.5f;  // a shot flies this many attack ranges before it is lost

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void NPCBrain::reflect(engine::TypeBuilder<NPCBrain>& t) {
  t.field("followPlayer", &NPCBrain::followPlayer);
  t.field("patrol", &NPCBrain::patrol);
  t.field("waypoints", &NPCBrain::waypoints);
  t.field("sightRange", &NPCBrain::sightRange);
  t.field("fieldOfView", &NPCBrain::fieldOfView);
  t.field("attackRange", &NPCBrain::attackRange);
  t.field("memorySeconds", &NPCBrain::memorySeconds);
  t.field("alertRadius", &NPCBrain::alertRadius);
  t.field("eyeHeight", &NPCBrain::eyeHeight);
  t.field("walkSpeed", &NPCBrain::walkSpeed);
  t.field("runSpeed", &NPCBrain::runSpeed);
  t.field("turnSpeed", &NPCBrain::turnSpeed);
  t.field("reactionSeconds", &NPCBrain::reactionSeconds);
  t.field("shotInterval", &NPCBrain::shotInterval);
  t.field("shotDamage", &NPCBrain::shotDamage);
  t.field("accuracyNear", &NPCBrain::accuracyNear);
  t.field("accuracyFar", &NPCBrain::accuracyFar);
  t.field("senseInterval", &NPCBrain::senseInterval);
  t.field("muzzle", &NPCBrain::muzzle);
  t.field("shotSound", &NPCBrain::shotSound);
  t.state("state", &NPCBrain::state);
  t.state("shotsFired", &NPCBrain::shotsFired);
  t.op("SetFollowPlayer", &NPCBrain::SetFollowPlayer);
  t.op("Patrol", &NPCBrain::patrolOp);
}

void NPCBrain::awake() { agent_ = getComponent<engine::NavMeshAgent>(); }

void NPCBrain::onEnable() {
  if (state == NPCState::Dead) return;
  NPCRegistry::of(engine()).add(*this);
  // Spread the NPCs' looks over the sensing interval so that they do not all cast in one frame.
  const double slot = static_cast<double>(gameObject().instanceId() % 8) / 8.0;
  // An instance id of 11 gives slot 3/8, so with a senseInterval of 0.2 the first look comes 0.075
  // seconds from now.
  nextSense_ = engine().time() + slot * senseInterval;
}

void NPCBrain::onDisable() {
  if (NPCRegistry* registry = NPCRegistry::find(engine())) registry->remove(*this);
}

void NPCBrain::SetFollowPlayer(bool follow) { followPlayer = follow; }

void NPCBrain::Patrol(WaypointGroup* route) {
  patrol = route != nullptr;
  waypoints.reset(route);
  waypoint_ = 0;
  routeDirection_ = 1;
  // Without a path, walkRoute() heads for the first point of the new route; otherwise the NPC
  // would first finish its way to the old one.
  if (agent_ && agent_->isActiveAndEnabled()) agent_->ResetPath();
}

void NPCBrain::patrolOp(engine::GameObject* route) { Patrol(route ? route->getComponent<WaypointGroup>() : nullptr); }

// Falls in a straight line from accuracyNear at no distance to accuracyFar at attackRange and
// stays there beyond it. With 0.8, 0.4 and a range of 20, a distance of 10 gives 0.6. A range of
// zero counts as far.
float NPCBrain::hitChanceAt(float distance) const {
  const float t = attackRange > 0 ? std::clamp(distance / attackRange, 0.0f, 1.0f) : 1.0f;
  return accuracyNear + (accuracyFar - accuracyNear) * t;
}

Vec3 NPCBrain::eyePosition() const { return transform().position() + engine::axes::up * eyeHeight; }

void NPCBrain::update() {
  if (state == NPCState::Dead) return;
  const double now = engine().time();
  const NPCRegistry& registry = NPCRegistry::of(engine());
  FPSPlayer* player = registry.player();
  // A dead player, or a registry that holds the NPCs off, is treated like no player at all.
  if (player && (player->dead || registry.heldOff())) player = nullptr;
  if (!player) {
    // alerted_ and lastSeen_ are left alone, so an NPC that was held off briefly takes up the
    // chase again if its memory has not run out.
    seesPlayer_ = false;
    if (patrol && waypoints) walkRoute();
    else standStill();
    return;
  }
  if (now >= nextSense_) {
    nextSense_ = now + senseInterval;
    sense(*player);
  }
  // Losing sight does not end the chase at once: for memorySeconds the NPC still heads for
  // lastKnown_. After that the alert lapses and the view cone in sense() applies again.
  const bool remembers = alerted_ && now - lastSeen_ <= memorySeconds;
  if (!followPlayer && !seesPlayer_ && !remembers) {
    alerted_ = false;
    if (patrol && waypoints) walkRoute();
    else standStill();
    return;
  }
  const Vec3 playerPosition = player->transform().position();
  const float distance = glm::length(playerPosition - transform().position());
  // Shooting needs sight as well as range; an NPC that only follows or remembers keeps moving. The
  // live position is used when it sees or follows the player, the remembered one otherwise.
  if (seesPlayer_ && distance <= attackRange) attack(*player, static_cast<float>(now));
  else chase(seesPlayer_ || followPlayer ? playerPosition : lastKnown_, static_cast<float>(now));
}

void NPCBrain::sense(FPSPlayer& player) {
  // Cleared first, so that each early return below means "not seen".
  seesPlayer_ = false;
  const Vec3 target = player.aimPoint();
  const Vec3 toPlayer = target - eyePosition();
  const float distance = glm::length(toPlayer);
  // The lower bound also protects lineToPlayerClear(), which divides by this distance.
  if (distance > sightRange || distance < 1e-4f) return;
  // The view cone limits only an unaware NPC; one that is alerted or following notices the player
  // on any side. Angles are compared on the ground plane, so height does not matter: a fieldOfView
  // of 120 allows 60 degrees to either side, a cosine of at least 0.5.
  if (!alerted_ && !followPlayer) {
    const Vec3 facing = flat(transform().forward());
    const Vec3 seen = flat(toPlayer);
    if (glm::length(seen) > 1e-4f && glm::length(facing) > 1e-4f) {
      const float cosine = glm::dot(glm::normalize(facing), glm::normalize(seen));
      if (cosine < std::cos(glm::radians(fieldOfView * 0.5f))) return;
    }
  }
  if (!lineToPlayerClear(player, target)) return;
  seesPlayer_ = true;
  alerted_ = true;
  lastSeen_ = engine().time();
  lastKnown_ = player.transform().position();
}

bool NPCBrain::lineToPlayerClear(FPSPlayer& player, Vec3 target) const {
  const Vec3 eye = eyePosition();
  const Vec3 toTarget = target - eye;
  const float distance = glm::length(toTarget);
  // Sight uses the same cast as shots, so whatever would stop a bullet also hides the player. The
  // extra 0.5 carries the ray past the aim point, so that it does not end just short of the
  // player's collider.
  auto hit = castShot(engine(), eye, toTarget / distance, distance + 0.5f, &gameObject());
  return hit && belongsTo(hit->gameObject(), &player.gameObject());
}

void NPCBrain::chase(Vec3 target, float now) {
  state = NPCState::Chase;
  // Forgets the aim, so that the next attack waits for reactionSeconds again.
  aimSince_ = -1;
  if (!agent_ || !agent_->isActiveAndEnabled()) return;
  agent_->isStopped = false;
  agent_->updateRotation = true;
  agent_->speed = runSpeed;
  if (now >= nextRepath_) {
    // Limits path requests to four a second, since a moving target would otherwise call for a new
    // path each frame.
    nextRepath_ = now + kRepathSeconds;
    agent_->SetDestination(target);
  }
}

void NPCBrain::attack(FPSPlayer& player, float now) {
  state = NPCState::Attack;
  if (agent_ && agent_->isActiveAndEnabled()) {
    agent_->isStopped = true;
    // faceTowards() turns the NPC from here on, and the agent's own turning would work against it.
    agent_->updateRotation = false;
  }
  if (!faceTowards(player.transform().position())) {
    aimSince_ = -1;
    return;
  }
  // A negative value means not yet on target. The reaction time runs from the first frame in which
  // the NPC faces the player, and starts over if it has to turn again.
  if (aimSince_ < 0) aimSince_ = now;
  if (now - aimSince_ < reactionSeconds || now < nextShot_) return;
  nextShot_ = now + shotInterval;
  shootAt(player);
}

void NPCBrain::walkRoute() {
  state = NPCState::Patrol;
  aimSince_ = -1;
  WaypointGroup* route = waypoints.get();
  if (!route || route->count() == 0 || !agent_ || !agent_->isActiveAndEnabled()) return;
  agent_->isStopped = false;
  agent_->updateRotation = true;
  agent_->speed = walkSpeed;
  // The route may have fewer points now than when the index was set.
  waypoint_ = std::clamp(waypoint_, 0, route->count() - 1);
  // Sets out for the current point when there is no path, and moves on to the next after arriving.
  // While a path is pending neither branch acts, so an arrival is not judged before the new path
  // is there.
  if (!agent_->hasPath() && !agent_->pathPending()) {
    agent_->SetDestination(route->point(waypoint_));
  } else if (!agent_->pathPending() && agent_->hasArrived()) {
    waypoint_ = route->next(waypoint_, routeDirection_);
    agent_->SetDestination(route->point(waypoint_));
  }
}

void NPCBrain::standStill() {
  state = NPCState::Idle;
  aimSince_ = -1;
  if (agent_ && agent_->isActiveAndEnabled()) agent_->isStopped = true;
}

// Turns about the vertical by at most turnSpeed degrees per second and returns true once the NPC
// faces the point; attack() holds its fire until then.
bool NPCBrain::faceTowards(Vec3 point) {
  const Vec3 direction = flat(point - transform().position());
  // A point straight above or below has no heading. It counts as faced, so that the attack is not
  // held up for ever.
  if (glm::length(direction) < 1e-4f) return true;
  const engine::Quat wanted = engine::lookRotation(direction);
  const engine::Quat current = transform().rotation();
  const float angle = glm::degrees(glm::angle(glm::normalize(glm::inverse(current) * wanted)));
  const float step = turnSpeed * static_cast<float>(engine().deltaTime());
  if (angle <= step || angle < 1e-3f) {
    transform().setRotation(wanted);
    return true;
  }
  // slerp takes a share of the turn and not an angle: with 90 degrees to go and a step of 6, it is
  // 1/15.
  transform().setRotation(glm::slerp(current, wanted, step / angle));
  return false;
}

void NPCBrain::shootAt(FPSPlayer& player) {
  ++shotsFired;
  const Vec3 origin = muzzle ? muzzle->position() : eyePosition();
  Vec3 aim = player.aimPoint();
  engine::Random& random = engine().random();
  const float distance = glm::length(aim - origin);
  // The roll only decides where the shot is aimed; it is cast either way. Cover can still stop a
  // well-aimed shot, and a miss can strike whatever stands beside or behind the player.
  if (random.value() > hitChanceAt(distance)) {
    // A miss passes beside the player at one to two metres, a little high or low.
    const Vec3 across = glm::normalize(glm::cross(engine::axes::up, flat(aim - origin) + Vec3(0, 0, 1e-6f)));
    const float side = random.value() < 0.5f ? -1.0f : 1.0f;
    // The vertical part runs from -0.4 to 0.6, so misses lean a little upwards.
    aim += across * side * (1.0f + random.value()) + engine::axes::up * (random.value() - 0.4f);
  }
  const Vec3 direction = glm::normalize(aim - origin);
  playSoundAt(engine(), shotSound, origin, SoundSettings{0.6f});
  const float reach = attackRange * kShotReachFactor;
  auto hit = castShot(engine(), origin, direction, reach, &gameObject());
  muzzleEffect(engine(), origin, direction, transform().right(), true);
  // Without a hit the tracer is drawn to the full reach: for an attackRange of 20, 50 from the
  // muzzle.
  tracerEffect(engine(), origin + direction * 0.3f, hit ? hit->point : origin + direction * reach);
  if (!hit) return;
  Shot shot;
  shot.damage = shotDamage;
  shot.force = 1;
  shot.source = ShotSource::Npc;
  shot.attacker = &gameObject();
  applyHit(engine(), *hit, direction, shot);
}

// Warns this NPC and the allies within alertRadius. Allies get hearAlarm() and not alert(), so the
// alarm does not pass from group to group or call back and forth between neighbours.
void NPCBrain::alert(engine::GameObject& attacker) {
  hearAlarm(attacker.transform().position());
  const Vec3 here = transform().position();
  for (NPCBrain* ally : NPCRegistry::of(engine()).all())
    if (ally != this && glm::length(ally->transform().position() - here) <= alertRadius)
      ally->hearAlarm(attacker.transform().position());
}

void NPCBrain::hearAlarm(Vec3 playerPosition) {
  if (state == NPCState::Dead) return;
  alerted_ = true;
  // Counts as a sighting, so the NPC goes to the reported place for up to memorySeconds without
  // having seen anyone.
  lastSeen_ = engine().time();
  lastKnown_ = playerPosition;
  // Lets the next update() look at once instead of waiting out the interval; being alerted, the
  // NPC then ignores its view cone.
  nextSense_ = engine().time();
}

void NPCBrain::stopForDeath() {
  // Set before the component is disabled: onEnable() returns early for a dead NPC, so enabling it
  // again does not put it back into the registry.
  state = NPCState::Dead;
  seesPlayer_ = false;
  // The agent must be halted here, because update() will no longer run to do it.
  if (agent_ && agent_->isActiveAndEnabled()) agent_->isStopped = true;
  NPCRegistry::of(engine()).remove(*this);
  setEnabled(false);
}

TORVANE_DEFINE_TYPE(NPCBrain)

}  // namespace shooter
