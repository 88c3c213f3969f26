#pragma once
// Ground with relief from a height map: a grey image under content/ whose brightness is the height
// (black the foot, white `size.y` metres up) stretched over `size.x` × `size.z` metres, the object
// at its corner of least X and Z. It is level geometry with a triangle-mesh collider, walkable (the
// navigation mesh is built on it) unless set otherwise, and is drawn with its ground textures
// blended by height and slope: `lowTexture` near the foot, `midTexture` above it, `highTexture`
// towards the top, `steepTexture` on slopes, baked once into one texture over the whole terrain.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/model/Model.h"
#include "engine/world/Collider.h"

namespace engine {

class Terrain : public Collider {
  TORVANE_COMPONENT(Terrain, Collider)
 public:
  std::string heightMap;           // PNG under content/; empty: flat
  Vec3 size{100, 8, 100};          // metres: width (X), greatest height (Y), depth (Z)
  int resolution = 64;             // grid cells along each side
  std::string lowTexture = "textures/ground/sand.png";
  std::string midTexture = "textures/ground/grass.png";
  std::string highTexture = "textures/ground/dirt.png";
  std::string steepTexture = "textures/ground/rock.png";
  float lowBelow = 0.08f;          // of size.y: the low texture's band (0: none)
  float highAbove = 0.6f;          // of size.y: where the high texture takes over
  float steepFrom = 22;            // degrees: slopes this steep start to show the steep texture
  float steepTo = 38;              // degrees: and are all steep texture from here
  float textureTiles = 24;         // how often the ground textures repeat across the terrain
  int bakedSize = 512;             // pixels of the blended texture along each side
  // Hills seldom shadow the ground a level is played on, and in the shadow map the terrain fills
  // every pixel: off unless asked for. It always receives shadows.
  bool castShadows = false;

  // Walkable unless the scene says otherwise (a terrain around the floors a level's people walk).
  Terrain();
  static void reflect(TypeBuilder<Terrain>& t);

  // The ground's height (world Y) under a world position; the foot of the terrain outside it.
  float SampleHeight(Vec3 worldPosition) const;
  // The drawn mesh with its baked texture (built on first use, again when a field changed).
  std::shared_ptr<const Model> model() const;

  std::optional<physics::Shape> shapeAt(Vec3 scale, std::string& problem) const override;

 private:
  void build() const;
  // Heights, collision mesh and drawn model; false when a problem was logged.
  bool buildGround(const std::string& root) const;
  float heightAt(float gx, float gz) const;  // grid coordinates, bilinear
  std::string buildKey() const;

  mutable std::string builtKey_;
  mutable std::vector<float> heights_;  // (resolution + 1)² grid heights in metres
  mutable std::shared_ptr<const physics::TriangleMesh> triangles_;
  mutable std::shared_ptr<Model> model_;
};

}  // namespace engine
