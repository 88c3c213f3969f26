/*
 * Turns several causes of breaking into one call of Break, which does its work only once.
 * Collisions and shots arrive as events, while each physics step compares velocities and probes
 * for support. Break takes the prop's velocity and middle first, passes them on to the pieces,
 * plays the sound and then has the whole object destroyed.
 */
#include "props/Destruction.h"

#include "engine/Engine.h"
#include "engine/world/Collider.h"
#include "engine/world/Collision.h"
#include "engine/world/Physics.h"
#include "engine/world/Rigidbody.h"
#include "shooter/PositionalAudio.h"

namespace torvane {

using engine::Vec3;

namespace {
constexpr float kProbeLift = 0.05f;  // the support probe starts this far above the base
}

void Destruction::Break() {
  if (broken) return;
  // Raised before the work starts, so another cause arriving meanwhile finds nothing left to do.
  broken = true;
  Vec3 velocity{0, 0, 0};
  if (auto* body = getComponent<engine::Rigidbody>(); body && !body->isKinematic) velocity = body->velocity();
  const Vec3 centre = middle();
  if (pieces) releasePieces(centre, velocity);
  shooter::playSoundAt(engine(), breakSound, centre);
  engine().destroy(gameObject());
}

void Destruction::releasePieces(Vec3 centre, Vec3 velocity) {
  engine::GameObject& group = *pieces;
  // Detached first, so that a group sitting under the prop does not go with it when the prop is
  // destroyed.
  group.transform().setParent(nullptr, true);
  group.setActive(true);
  for (engine::Transform* piece : group.transform().children()) {
    auto* body = piece->gameObject().getComponent<engine::Rigidbody>();
    if (!body) continue;
    // With the middle at (0, 1, 0), a piece at (0.5, 1, 0), a scatter speed of 1.5 and a prop
    // velocity of (0, 0, 2), the piece leaves at (1.5, 0, 2). A piece right at the middle has no
    // direction to normalise and goes up.
    Vec3 outwards = piece->position() - centre;
    outwards = glm::length(outwards) > 1e-4f ? glm::normalize(outwards) : engine::axes::up;
    body->setVelocity(velocity + outwards * scatterSpeed);
  }
  if (piecesLifetime > 0) engine().destroy(group, piecesLifetime);
}

void Destruction::onShot() {
  // Shots are counted only when a limit is set; with a limit of 3 the third shot breaks it.
  if (shotsToBreak > 0 && ++shotsTaken >= shotsToBreak) Break();
}

void Destruction::onCollisionEnter(const engine::Collision& collision) {
  if (collision.relativeSpeed >= breakSpeed) Break();
}

void Destruction::fixedUpdate() {
  if (broken) return;
  if (knocked() || (breakOnLostSupport && lostSupport())) Break();
}

// The change of velocity since the last physics step, beyond what gravity alone gives.
bool Destruction::knocked() {
  auto* body = getComponent<engine::Rigidbody>();
  if (!body || body->isKinematic || !body->isInWorld()) return false;
  const Vec3 velocity = body->velocity();
  const Vec3 fall = body->useGravity ? engine::Physics::gravity(engine()) * static_cast<float>(engine().fixedDeltaTime())
                                     : Vec3(0, 0, 0);
  // Plain falling cancels out, since `fall` is the speed gravity adds in one step. The first
  // measurement has nothing to compare with, so a prop that starts out moving is not taken as
  // knocked.
  const bool hard = measured_ && glm::length(velocity - lastVelocity_ - fall) >= breakSpeed;
  lastVelocity_ = velocity;
  measured_ = true;
  return hard;
}

bool Destruction::lostSupport() const {
  // Starting a little higher lets the ray meet a floor level with the base. The same lift is added
  // to its length: 0.25 down from 0.05 above still reaches 0.2 below.
  const Vec3 from = transform().position() + engine::axes::up * kProbeLift;
  for (const engine::RaycastHit& hit :
       engine::Physics::raycastAll(engine(), from, -engine::axes::up, supportDistance + kProbeLift, false)) {
    // The prop's own children do not hold it up, so all hits are looked through, not just the
    // nearest.
    if (!hit.gameObject().transform().isChildOf(transform())) return false;
  }
  return true;
}

Vec3 Destruction::middle() const {
  if (auto* collider = getComponent<engine::Collider>()) return transform().transformPoint(collider->center);
  return transform().position();
}

void Destruction::reflect(engine::TypeBuilder<Destruction>& t) {
  t.field("pieces", &Destruction::pieces)
      .field("breakSpeed", &Destruction::breakSpeed)
      .field("breakOnLostSupport", &Destruction::breakOnLostSupport)
      .field("supportDistance", &Destruction::supportDistance)
      .field("shotsToBreak", &Destruction::shotsToBreak)
      .field("scatterSpeed", &Destruction::scatterSpeed)
      .field("piecesLifetime", &Destruction::piecesLifetime)
      .field("breakSound", &Destruction::breakSound)
      .state("broken", &Destruction::broken)
      .state("shotsTaken", &Destruction::shotsTaken);
  t.op("Break", &Destruction::Break);
}

TORVANE_DEFINE_TYPE(Destruction)

}  // namespace torvane
