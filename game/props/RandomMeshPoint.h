#pragma once
// Picks random points on the surface of its object's mesh, every part of the surface as likely as
// any other: the triangles of its mesh collider (the physics mesh) when it has one, else those of
// its model. On the first frame it places `scatterCount` copies of `scatter` at such points, beside
// its object under the same parent (stones over a slope, litter around a wreck), upright or, with
// `alignToSurface`, standing on the surface. The draws come from the engine's seeded generator,
// so a run with the same seed places them the same way.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace torvane {

class RandomMeshPoint : public engine::Behaviour {
  TORVANE_COMPONENT(RandomMeshPoint, engine::Behaviour)
 public:
  std::shared_ptr<const engine::Template> scatter;
  int scatterCount = 0;
  bool alignToSurface = false;

  struct SurfacePoint {
    engine::Vec3 position{0, 0, 0};  // world space
    engine::Vec3 normal{0, 1, 0};    // of the triangle it lies on
  };
  // A random point of the surface; the object's own position when its mesh has no area.
  SurfacePoint RandomPoint();
  // The surface's area in world units.
  float area();

  void start() override;
  static void reflect(engine::TypeBuilder<RandomMeshPoint>& t);

 private:
  struct Triangle {
    engine::Vec3 a, b, c;
  };
  std::vector<Triangle> localTriangles() const;
  void refresh();

  std::vector<Triangle> world_;
  std::vector<float> cumulativeArea_;  // running total of the triangles' areas
  engine::Mat4 placedAt_{0.0f};        // the object's matrix the world triangles were worked out for
};

}  // namespace torvane
