#pragma once
// A breakable prop (a crate, a stack of boxes): whole, it is one physics body; broken, it falls
// apart into its pieces, each a physics body of its own, and the whole object goes. It breaks
//  - on a collision at least `breakSpeed` fast (something thrown or driven into it, or a drop),
//  - on a knock: its own velocity changing by at least `breakSpeed` within one physics step (the
//    push of a blast),
//  - when it loses its support (with `breakOnLostSupport`: nothing solid within `supportDistance`
//    below its base, as when the crate it stood on broke),
//  - after `shotsToBreak` player's shots (0: shots alone never break it),
//  - or when `Break` is called (a scene event).
// `pieces` is the group of pieces, switched off while the prop is whole; on breaking it is let go
// into the level, the pieces fly apart from the middle at `scatterSpeed` on top of the prop's own
// velocity, and the group goes `piecesLifetime` seconds later (0 keeps it).
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "shooter/Receivers.h"

namespace torvane {

class Destruction : public engine::Behaviour, public shooter::ShotTarget {
  TORVANE_COMPONENT(Destruction, engine::Behaviour)
 public:
  engine::Ref<engine::GameObject> pieces;
  float breakSpeed = 3;
  bool breakOnLostSupport = true;
  float supportDistance = 0.2f;
  int shotsToBreak = 0;
  float scatterSpeed = 1.5f;
  float piecesLifetime = 10;
  std::shared_ptr<const engine::AudioClip> breakSound;
  bool broken = false;
  int shotsTaken = 0;

  void Break();

  void onShot() override;
  void fixedUpdate() override;
  void onCollisionEnter(const engine::Collision& collision) override;
  static void reflect(engine::TypeBuilder<Destruction>& t);

 private:
  bool knocked();
  bool lostSupport() const;
  engine::Vec3 middle() const;
  void releasePieces(engine::Vec3 centre, engine::Vec3 velocity);

  engine::Vec3 lastVelocity_{0, 0, 0};
  bool measured_ = false;
};

}  // namespace torvane
