/*
 * Builds a ground from a height map and four tiling textures: a grid of heights, a triangle mesh
 * for physics and a model with one baked texture. model(), SampleHeight() and shapeAt() start with
 * build(), which returns at once while the fields are unchanged, then asks a store shared by all
 * terrains, and runs buildGround() when that has nothing. buildGround() fills the heights first,
 * because the mesh and the blending of the texture both read them.
 */
#include "engine/world/Terrain.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <mutex>
#include <sstream>

#include "engine/Engine.h"
#include "MeshLibrary.h"
#include "engine/model/ImageFile.h"

namespace engine {

TORVANE_DEFINE_TYPE(Terrain)

namespace {

// Rises from 0 to 1 between the edges with no kink at either end. The floor under the divisor
// turns equal edges into a hard step instead of a division by zero.
float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / std::max(edge1 - edge0, 1e-6f), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Content-relative images only, like every asset.
bool insideContent(const std::string& path) {
  // A test of the text alone: ".." anywhere refuses the path, even within a name such as
  // "a..b.png".
  return !path.empty() && path.front() != '/' && path.find("..") == std::string::npos;
}

// Scenes that stand on the same ground (the menus share one valley) build it once: what a build
// made is kept for the last few grounds, the sizes and times of its files in the key so that an
// edited image is read again. A build that logged a problem is not kept, so the next one tells it.
struct BuiltGround {
  std::vector<float> heights;
  // Mesh and model are shared, not copied, by the terrains that find this ground, so neither may
  // be changed once kept.
  std::shared_ptr<const physics::TriangleMesh> triangles;
  std::shared_ptr<Model> model;
};
constexpr std::size_t kGroundsKept = 4;

class KeptGrounds {
 public:
  std::optional<BuiltGround> find(const std::string& key) {
    std::lock_guard lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (it->first != key) continue;
      // Moves the entry to the front without copying it, so the back of the list is the one unused
      // for longest.
      kept_.splice(kept_.begin(), kept_, it);
      // A copy, made while the lock is held, since another thread may drop the entry afterwards.
      return kept_.front().second;
    }
    return std::nullopt;
  }
  void keep(const std::string& key, BuiltGround ground) {
    std::lock_guard lock(mutex_);
    kept_.emplace_front(key, std::move(ground));
    if (kept_.size() > kGroundsKept) kept_.pop_back();
  }

 private:
  std::mutex mutex_;
  std::list<std::pair<std::string, BuiltGround>> kept_;  // the latest used first
};

KeptGrounds& keptGrounds() {
  static KeptGrounds grounds;
  return grounds;
}

std::string fileStamp(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return "-";
  const auto time = std::filesystem::last_write_time(path, ec);
  return std::to_string(size) + '@' + std::to_string(time.time_since_epoch().count());
}

// A tiling ground texture, or one flat colour when it cannot be read.
struct GroundTexture {
  ModelImage image;
  Vec3 fallback;

  Vec3 at(float u, float v) const {
    if (image.rgba.empty()) return fallback;
    // Coordinates wrap in both directions: at width 4, u = 1.25 gives column 1, and u = -0.25
    // gives -1, which the sum below brings to 3.
    const int x = static_cast<int>(std::floor(u * static_cast<float>(image.width))) % image.width;
    const int y = static_cast<int>(std::floor(v * static_cast<float>(image.height))) % image.height;
    const std::uint8_t* p = &image.rgba[(static_cast<size_t>((y + image.height) % image.height) * image.width +
                                         static_cast<size_t>((x + image.width) % image.width)) * 4];
    return Vec3(p[0], p[1], p[2]) / 255.0f;
  }
};

}  // namespace

void Terrain::reflect(TypeBuilder<Terrain>& t) {
  t.field("heightMap", &Terrain::heightMap)
      .field("size", &Terrain::size)
      .field("resolution", &Terrain::resolution)
      .field("lowTexture", &Terrain::lowTexture)
      .field("midTexture", &Terrain::midTexture)
      .field("highTexture", &Terrain::highTexture)
      .field("steepTexture", &Terrain::steepTexture)
      .field("lowBelow", &Terrain::lowBelow)
      .field("highAbove", &Terrain::highAbove)
      .field("steepFrom", &Terrain::steepFrom)
      .field("steepTo", &Terrain::steepTo)
      .field("textureTiles", &Terrain::textureTiles)
      .field("bakedSize", &Terrain::bakedSize)
      .field("castShadows", &Terrain::castShadows);
}

Terrain::Terrain() { walkable = true; }

// Must name each field that buildGround() reads, or a change to it would leave the old ground
// standing. castShadows is absent because the build does not use it.
std::string Terrain::buildKey() const {
  std::ostringstream key;
  key << heightMap << '|' << size.x << ',' << size.y << ',' << size.z << '|' << resolution << '|' << lowTexture << '|'
      << midTexture << '|' << highTexture << '|' << steepTexture << '|' << lowBelow << ',' << highAbove << ','
      << steepFrom << ',' << steepTo << ',' << textureTiles << ',' << bakedSize;
  return key.str();
}

// Takes grid coordinates from 0 to n, not world units, and holds points outside at the border.
// heights_ must already be filled for the present resolution.
float Terrain::heightAt(float gx, float gz) const {
  const int n = std::clamp(resolution, 1, 512);
  gx = std::clamp(gx, 0.0f, static_cast<float>(n));
  gz = std::clamp(gz, 0.0f, static_cast<float>(n));
  // The far border belongs to the last cell: gx = n gives cell n - 1 with fx = 1, so ix + 1 stays
  // inside the grid.
  const int ix = std::min(static_cast<int>(gx), n - 1), iz = std::min(static_cast<int>(gz), n - 1);
  const float fx = gx - static_cast<float>(ix), fz = gz - static_cast<float>(iz);
  auto h = [&](int x, int z) { return heights_[static_cast<size_t>(z) * (n + 1) + x]; };
  // The same two triangles per cell as the mesh (split from +X to +Z), so this is the surface walked on.
  if (fx + fz <= 1) return h(ix, iz) + fx * (h(ix + 1, iz) - h(ix, iz)) + fz * (h(ix, iz + 1) - h(ix, iz));
  // The far triangle is measured back from its corner: with 2 at +X, 4 at +Z, 6 at the far corner
  // and fx = fz = 0.75, the height is 6 - 0.5 - 1 = 4.5.
  return h(ix + 1, iz + 1) + (1 - fx) * (h(ix, iz + 1) - h(ix + 1, iz + 1)) + (1 - fz) * (h(ix + 1, iz) - h(ix + 1, iz + 1));
}

void Terrain::build() const {
  const std::string key = buildKey();
  // Calls with unchanged fields end here without touching the disk, so this terrain looks at its
  // image files again only after a field changes.
  if (key == builtKey_ && model_) return;
  builtKey_ = key;
  const std::string root = engine().contentDir() + "/";
  std::string keptKey = root + '|' + key;
  for (const std::string* file : {&heightMap, &lowTexture, &midTexture, &highTexture, &steepTexture})
    keptKey += '|' + (insideContent(*file) ? fileStamp(root + *file) : std::string("-"));
  if (std::optional<BuiltGround> kept = keptGrounds().find(keptKey)) {
    heights_ = std::move(kept->heights);
    triangles_ = std::move(kept->triangles);
    model_ = std::move(kept->model);
    return;
  }
  if (buildGround(root)) keptGrounds().keep(keptKey, {heights_, triangles_, model_});
}

bool Terrain::buildGround(const std::string& root) const {
  const int n = std::clamp(resolution, 1, 512);
  bool clean = true;  // no problem logged

  // Heights: the map's red channel, sampled bilinearly at the grid points.
  ModelImage map;
  std::string error;
  if (!heightMap.empty() && (!insideContent(heightMap) || !readImageFile(root + heightMap, map, error))) {
    clean = false;
    engine().log().error("Terrain on '" + gameObject().name() + "': " +
                         (error.empty() ? "height maps lie inside content/: '" + heightMap + "'" : error) + "; flat");
  }
  heights_.assign(static_cast<size_t>(n + 1) * (n + 1), 0.0f);
  if (!map.rgba.empty()) {
    auto texel = [&](int x, int y) {
      x = std::clamp(x, 0, map.width - 1);
      y = std::clamp(y, 0, map.height - 1);
      return map.rgba[(static_cast<size_t>(y) * map.width + x) * 4] / 255.0f;
    };
    for (int z = 0; z <= n; ++z) {
      for (int x = 0; x <= n; ++x) {
        // The first and last grid points fall on the first and last texels: with n = 4 and a map
        // 11 wide, x = 1 gives u = 2.5, halfway between texels 2 and 3.
        const float u = static_cast<float>(x) / n * static_cast<float>(map.width - 1);
        const float v = static_cast<float>(z) / n * static_cast<float>(map.height - 1);
        const int ux = static_cast<int>(u), vy = static_cast<int>(v);
        const float fu = u - static_cast<float>(ux), fv = v - static_cast<float>(vy);
        const float top = texel(ux, vy) * (1 - fu) + texel(ux + 1, vy) * fu;
        const float bottom = texel(ux, vy + 1) * (1 - fu) + texel(ux + 1, vy + 1) * fu;
        heights_[static_cast<size_t>(z) * (n + 1) + x] = (top * (1 - fv) + bottom * fv) * size.y;
      }
    }
  }

  // The surface: two triangles a cell, each wound so that cross(b − a, c − a) points up.
  auto mesh = std::make_shared<physics::TriangleMesh>();
  ModelPrimitive ground;
  const float cellX = size.x / static_cast<float>(n), cellZ = size.z / static_cast<float>(n);
  for (int z = 0; z <= n; ++z) {
    for (int x = 0; x <= n; ++x) {
      const Vec3 p(static_cast<float>(x) * cellX, heights_[static_cast<size_t>(z) * (n + 1) + x], static_cast<float>(z) * cellZ);
      mesh->vertices.push_back(p);
      ModelVertex v;
      v.position = p;
      v.u = static_cast<float>(x) / n;
      // v runs against z, and the bake below turns it back with (1 - v) * n; the two must change
      // together, or the colours would lie mirrored on the ground.
      v.v = 1 - static_cast<float>(z) / n;
      ground.vertices.push_back(v);
    }
  }
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const auto i00 = static_cast<std::uint32_t>(z * (n + 1) + x), i10 = i00 + 1;
      const auto i01 = static_cast<std::uint32_t>((z + 1) * (n + 1) + x), i11 = i01 + 1;
      // With n = 2 the first cell gives 0, 3, 1 and 1, 3, 4: both triangles share the edge from +X
      // to +Z that heightAt() splits on.
      for (std::uint32_t i : {i00, i01, i10, i10, i01, i11}) {
        mesh->indices.push_back(i);
        ground.indices.push_back(i);
      }
    }
  }
  triangles_ = mesh;

  // The ground texture: each pixel blends the four by the height and slope under it.
  auto load = [&](const std::string& path, Vec3 fallback) {
    GroundTexture t{{}, fallback};
    std::string problem;
    if (!path.empty() && insideContent(path) && !readImageFile(root + path, t.image, problem)) {
      clean = false;
      engine().log().error("Terrain on '" + gameObject().name() + "': " + problem);
    }
    return t;
  };
  const GroundTexture low = load(lowTexture, {0.77f, 0.69f, 0.5f}), mid = load(midTexture, {0.35f, 0.5f, 0.23f}),
                      high = load(highTexture, {0.52f, 0.41f, 0.28f}), steep = load(steepTexture, {0.5f, 0.49f, 0.46f});
  ModelImage baked;
  baked.name = "ground";
  baked.width = baked.height = std::clamp(bakedSize, 16, 2048);
  baked.rgba.resize(static_cast<size_t>(baked.width) * baked.height * 4);
  // Keeps h / top finite on a ground of no height.
  const float top = std::max(size.y, 1e-3f);
  for (int py = 0; py < baked.height; ++py) {
    for (int px = 0; px < baked.width; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / static_cast<float>(baked.width);
      const float v = (static_cast<float>(py) + 0.5f) / static_cast<float>(baked.height);
      const float gx = u * n, gz = (1 - v) * n;
      const float h = heightAt(gx, gz);
      // Half a cell to each side makes the difference span one cell, so dividing by the cell's
      // size gives rise over run; a rise equal to the run is 45 degrees.
      const float dx = (heightAt(gx + 0.5f, gz) - heightAt(gx - 0.5f, gz)) / cellX;
      const float dz = (heightAt(gx, gz + 0.5f) - heightAt(gx, gz - 0.5f)) / cellZ;
      const float slope = glm::degrees(std::atan(std::sqrt(dx * dx + dz * dz)));
      const float tu = u * textureTiles, tv = v * textureTiles;
      // At lowBelow = 0.2 the low texture fades from full at 0.12 of the height to none at 0.28.
      // Without the test for 0, ground at height 0 would still be painted with it.
      const float lowWeight = lowBelow > 0 ? 1 - smoothstep(lowBelow * 0.6f, lowBelow * 1.4f, h / top) : 0.0f;
      const float highWeight = smoothstep(highAbove - 0.08f, highAbove + 0.08f, h / top);
      // The order sets what wins: mid lies underneath, then high, then low, and steep comes last,
      // so a full steep weight hides the rest.
      Vec3 colour = mid.at(tu, tv);
      colour = glm::mix(colour, high.at(tu, tv), highWeight);
      colour = glm::mix(colour, low.at(tu, tv), lowWeight);
      colour = glm::mix(colour, steep.at(tu, tv), smoothstep(steepFrom, steepTo, slope));
      std::uint8_t* out = &baked.rgba[(static_cast<size_t>(py) * baked.width + px) * 4];
      for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(colour[c], 0.0f, 1.0f) * 255.0f + 0.5f);
      out[3] = 255;
    }
  }

  auto built = std::make_shared<Model>();
  ground.image = 0;
  built->images.push_back(std::move(baked));
  built->meshes.push_back({"Ground", {std::move(ground)}});
  ModelNode node;
  node.name = "Ground";
  node.mesh = 0;
  built->nodes.push_back(node);
  built->roots = {0};
  built->order = {0};
  model_ = built;
  return clean;
}

std::shared_ptr<const Model> Terrain::model() const {
  build();
  return model_;
}

// Goes from world to local to grid and back, dropping the local y on the way. With size.x = 100
// and n = 50, a local x of 25 is grid 12.5.
float Terrain::SampleHeight(Vec3 worldPosition) const {
  build();
  const int n = std::clamp(resolution, 1, 512);
  const Vec3 local = glm::inverse(transform().localToWorldMatrix()) * Vec4(worldPosition, 1);
  const float h = heightAt(local.x / size.x * static_cast<float>(n), local.z / size.z * static_cast<float>(n));
  return (transform().localToWorldMatrix() * Vec4(local.x, h, local.z, 1)).y;
}

std::optional<physics::Shape> Terrain::shapeAt(Vec3 scale, std::string& problem) const {
  build();
  if (!triangles_ || triangles_->indices.empty()) {
    problem = "the terrain has no surface";
    return std::nullopt;
  }
  return physics::Shape::triangleMesh(scale == Vec3(1) ? triangles_ : MeshLibrary::scaled(*triangles_, scale));
}

}  // namespace engine
