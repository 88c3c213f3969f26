#pragma once
// A bullet hole: where it sits (`position`, facing along `normal`), how big it is and how visible
// (`alpha`). It stays `lifeSeconds`, fades over `fadeSeconds` and goes back to its pool. A
// MeshRenderer on the same object (a quad) is turned onto the surface and given the alpha, so the
// renderer draws it as it is.
#include "engine/Component.h"

namespace shooter {

class BulletDecal : public engine::Behaviour {
  TORVANE_COMPONENT(BulletDecal, engine::Behaviour)
 public:
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 normal{0, 1, 0};
  float size = 0.12f;
  float alpha = 1;
  float lifeSeconds = 10;
  float fadeSeconds = 2;
  float placedAt = 0;

  static void reflect(engine::TypeBuilder<BulletDecal>& t);

  // Puts the decal on a surface at `point`; with `surface` it moves along with it.
  void place(engine::Vec3 point, engine::Vec3 surfaceNormal, engine::Transform* surface = nullptr);

  void update() override;

 private:
  void showAlpha();
};

}  // namespace shooter
