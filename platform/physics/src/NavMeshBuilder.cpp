#include "engine/physics/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <sched.h>

#include <glm/common.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <thread>

#include "NavMeshImpl.h"
#include "NavTileBuilder.h"

namespace engine::physics {

using namespace detail;

namespace {

// Detour packs tile and polygon numbers into 22 bits of a 32-bit polygon reference.
constexpr int kTileAndPolyBits = 22;

struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{std::numeric_limits<float>::lowest()};
  void add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

struct TileGrid {
  Vec3 origin{0.0f};
  float tileExtent = 0.0f;  // metres along a tile side
  float border = 0.0f;      // metres of border around each tile
  int columns = 0, rows = 0;

  // The tiles a box in the XZ plane reaches into, border included.
  void forEachTile(Vec3 lo, Vec3 hi, auto&& visit) const {
    auto cell = [&](float v, float o) { return int(std::floor((v - o) / tileExtent)); };
    int x0 = std::max(0, cell(lo.x - border, origin.x)), x1 = std::min(columns - 1, cell(hi.x + border, origin.x));
    int z0 = std::max(0, cell(lo.z - border, origin.z)), z1 = std::min(rows - 1, cell(hi.z + border, origin.z));
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) visit(z * columns + x);
  }
};

int bitsFor(int count) {
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  return bits;
}

void binTriangles(const TriangleMesh& mesh, const TileGrid& grid, std::vector<TileGeometry>& tiles,
                  std::vector<int> TileGeometry::*list) {
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Bounds box;
    for (int k = 0; k < 3; ++k) box.add(mesh.vertices[mesh.indices[t + k]]);
    grid.forEachTile(box.min, box.max, [&](int tile) {
      auto& out = tiles[tile].*list;
      out.insert(out.end(), {int(mesh.indices[t]), int(mesh.indices[t + 1]), int(mesh.indices[t + 2])});
    });
  }
}

void validate(const NavBuildSettings& s) {
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0) ||
      !(s.agentMaxClimb >= 0) || s.tileSize < 8)
    throw std::invalid_argument("navigation mesh settings: sizes must be positive, tiles at least 8 cells");
}

void checkIndices(const TriangleMesh& mesh) {
  for (auto index : mesh.indices)
    if (index >= mesh.vertices.size()) throw std::invalid_argument("navigation geometry: index out of range");
}

// The cores this process may run on (its affinity mask, as `taskset` or a container sets it), not
// the machine's: more threads than that only queue for the same cores.
unsigned usableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());  // a mask wider than cpu_set_t
}

// Builds tiles on several threads; each result lands in its own slot, so the order of the
// finished mesh never depends on which thread was quicker.
std::vector<TileData> buildTiles(const NavTileBuilder& builder, const std::vector<TileBounds>& bounds,
                                 const std::vector<TileGeometry>& parts, unsigned threads) {
  std::vector<TileData> results(bounds.size());
  std::vector<std::exception_ptr> errors(bounds.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < bounds.size(); i = next++) {
      try {
        results[i] = builder.build(bounds[i], parts[i]);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  unsigned count = threads ? threads : usableCores();
  count = std::min<unsigned>(count, unsigned(bounds.size()));
  std::vector<std::jthread> pool;
  for (unsigned i = 1; i < count; ++i) pool.emplace_back(work);
  work();
  pool.clear();
  for (std::size_t i = 0; i < errors.size(); ++i)
    if (errors[i]) {
      for (auto& r : results) dtFree(r.data);
      std::rethrow_exception(errors[i]);
    }
  return results;
}

}  // namespace

NavMeshBuilder::NavMeshBuilder(NavBuildSettings settings) : settings_(settings) { validate(settings_); }

std::unique_ptr<NavMesh> NavMeshBuilder::build(const NavGeometry& geometry) const {
  checkIndices(geometry.walkable);
  checkIndices(geometry.obstacles);
  auto impl = std::make_unique<NavMesh::Impl>();

  // The tiles cover the floors: obstacles beyond them (a wide ground nobody walks, say) add no
  // tiles, only their height counts.
  Bounds bounds;
  for (const auto& v : geometry.walkable.vertices) bounds.add(v);
  for (const auto& v : geometry.obstacles.vertices) {
    bounds.min.y = std::min(bounds.min.y, v.y);
    bounds.max.y = std::max(bounds.max.y, v.y);
  }
  if (geometry.empty()) bounds = {Vec3(0.0f), Vec3(1.0f)};

  NavTileBuilder builder(geometry, settings_);
  TileGrid grid;
  grid.origin = bounds.min;
  grid.tileExtent = settings_.tileSize * settings_.cellSize;
  grid.border = builder.borderCells() * settings_.cellSize;
  grid.columns = std::max(1, int(std::ceil((bounds.max.x - bounds.min.x) / grid.tileExtent)));
  grid.rows = std::max(1, int(std::ceil((bounds.max.z - bounds.min.z) / grid.tileExtent)));
  int tileCount = grid.columns * grid.rows;
  int tileBits = bitsFor(tileCount);
  if (tileBits > 14) throw std::runtime_error("navigation mesh: level too large for the tile size");

  dtNavMeshParams params{};
  params.orig[0] = bounds.min.x;
  params.orig[1] = bounds.min.y;
  params.orig[2] = bounds.min.z;
  params.tileWidth = params.tileHeight = grid.tileExtent;
  params.maxTiles = tileCount;
  params.maxPolys = 1 << std::min(16, kTileAndPolyBits - tileBits);
  if (dtStatusFailed(impl->mesh->init(&params))) throw std::runtime_error("navigation mesh: init failed");

  std::vector<TileGeometry> parts(tileCount);
  binTriangles(geometry.walkable, grid, parts, &TileGeometry::walkable);
  binTriangles(geometry.obstacles, grid, parts, &TileGeometry::obstacles);
  for (std::size_t i = 0; i < geometry.blockers.size(); ++i) {
    Bounds box;
    for (const auto& p : geometry.blockers[i].footprint) box.add(p);
    grid.forEachTile(box.min, box.max, [&](int tile) { parts[tile].blockers.push_back(int(i)); });
  }
  // Heights start on a whole number of voxels, a few below the lowest point.
  float ch = settings_.cellHeight;
  float minY = (std::floor(bounds.min.y / ch) - 4.0f) * ch;
  std::vector<TileBounds> tileBounds(tileCount);
  for (int z = 0; z < grid.rows; ++z)
    for (int x = 0; x < grid.columns; ++x)
      tileBounds[z * grid.columns + x] = {x, z, bounds.min.x + x * grid.tileExtent,
                                          bounds.min.z + z * grid.tileExtent, minY, bounds.max.y + 1.0f};

  std::vector<TileData> tiles = buildTiles(builder, tileBounds, parts, settings_.threads);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i].data) continue;
    // More polygons than the reference bits can number would alias other polygons.
    bool fits = reinterpret_cast<const dtMeshHeader*>(tiles[i].data)->polyCount <= params.maxPolys;
    if (!fits || dtStatusFailed(impl->mesh->addTile(tiles[i].data, tiles[i].size, DT_TILE_FREE_DATA, 0, nullptr))) {
      for (std::size_t j = i; j < tiles.size(); ++j) dtFree(tiles[j].data);
      throw std::runtime_error(fits ? "navigation mesh: adding a tile failed"
                                    : "navigation mesh: a tile has too many polygons; use smaller tiles");
    }
    ++impl->tiles;
  }
  if (dtStatusFailed(impl->query->init(impl->mesh, NavMesh::Impl::kMaxQueryNodes)))
    throw std::runtime_error("navigation mesh: query init failed");
  impl->labelIslands();
  return std::make_unique<NavMesh>(std::move(impl));
}

}  // namespace engine::physics
