/*
 * Answers nearest-point, reachability and path queries on a Detour mesh. Each query first snaps
 * its points to polygons through locate, then compares island labels, so unconnected points are
 * turned down without a path search. The labels come from labelIslands, which has to run once all
 * tiles are in the mesh and before any islandOf call.
 */
#include "engine/physics/NavMesh.h"

#include <glm/geometric.hpp>

#include <stdexcept>

#include "NavMeshImpl.h"

namespace engine::physics {

namespace {

constexpr int kMaxPathPolys = 1024;

// Detour takes points as three consecutive floats, so this relies on x, y and z lying side by
// side.
const float* raw(const Vec3& v) { return &v.x; }

}  // namespace

NavMesh::Impl::Impl() : mesh(dtAllocNavMesh()), query(dtAllocNavMeshQuery()) {
  if (!mesh || !query) throw std::runtime_error("navigation mesh: out of memory");
  // A polygon passes if it has at least one flag bit set; one with no flags is never found.
  filter.setIncludeFlags(0xffff);
  filter.setExcludeFlags(0);
}

NavMesh::Impl::~Impl() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Flood fills over polygon links, giving each connected group its own number. Polygons of all
// tiles share one flat array: tiles with 3, 0 and 5 polygons get offsets 0, 3 and 3, so polygon 2
// of the third tile is entry 5.
void NavMesh::Impl::labelIslands() {
  const dtNavMesh& nav = *mesh;
  tilePolyOffset.assign(nav.getMaxTiles(), 0);
  int total = 0;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    tilePolyOffset[t] = total;
    // Tile slots that hold no tile have no header and add nothing to the offset.
    if (const dtMeshTile* tile = nav.getTile(t); tile && tile->header) total += tile->header->polyCount;
  }
  polygons = total;
  islands.assign(total, -1);
  int next = 0;
  std::vector<dtPolyRef> stack;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (islands[tilePolyOffset[t] + p] >= 0) continue;
      int label = next++;
      islands[tilePolyOffset[t] + p] = label;
      stack.assign(1, nav.getPolyRefBase(tile) | dtPolyRef(p));
      while (!stack.empty()) {
        const dtMeshTile* at = nullptr;
        const dtPoly* poly = nullptr;
        // The unchecked lookup is enough because these references come from the mesh itself.
        nav.getTileAndPolyByRefUnsafe(stack.back(), &at, &poly);
        stack.pop_back();
        for (unsigned link = poly->firstLink; link != DT_NULL_LINK; link = at->links[link].next) {
          dtPolyRef neighbour = at->links[link].ref;
          int& mark = islands[islandIndex(neighbour)];
          if (mark >= 0) continue;
          // Marked when pushed, not when popped, so a polygon enters the stack only once.
          mark = label;
          stack.push_back(neighbour);
        }
      }
    }
  }
}

// The salt is ignored; tile and polygon number alone pick the entry.
int NavMesh::Impl::islandIndex(dtPolyRef ref) const {
  unsigned salt = 0, tile = 0, poly = 0;
  mesh->decodePolyId(ref, salt, tile, poly);
  return tilePolyOffset[tile] + int(poly);
}

// A null reference gives -1, which no labelled polygon has.
int NavMesh::Impl::islandOf(dtPolyRef ref) const { return ref ? islands[islandIndex(ref)] : -1; }

std::optional<NavMesh::Impl::Located> NavMesh::Impl::locate(Vec3 point, Vec3 searchExtents) const {
  dtPolyRef ref = 0;
  Vec3 nearest(0.0f);
  // Detour reports success with a zero reference when nothing lies within the extents, so both are
  // checked.
  if (dtStatusFailed(query->findNearestPoly(raw(point), raw(searchExtents), &filter, &ref, &nearest.x)) || !ref)
    return std::nullopt;
  return Located{ref, nearest};
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

int NavMesh::tileCount() const { return impl_->tiles; }
int NavMesh::polygonCount() const { return impl_->polygons; }

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, Vec3 searchExtents) const {
  auto located = impl_->locate(point, searchExtents);
  if (!located) return std::nullopt;
  return located->point;
}

bool NavMesh::isReachable(Vec3 from, Vec3 to, Vec3 searchExtents) const {
  auto a = impl_->locate(from, searchExtents);
  auto b = impl_->locate(to, searchExtents);
  return a && b && impl_->islandOf(a->ref) == impl_->islandOf(b->ref);
}

std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to, Vec3 searchExtents) const {
  auto a = impl_->locate(from, searchExtents);
  auto b = impl_->locate(to, searchExtents);
  // An empty result means no path.
  if (!a || !b || impl_->islandOf(a->ref) != impl_->islandOf(b->ref)) return {};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int count = 0;
  dtStatus status = impl_->query->findPath(a->ref, b->ref, raw(a->point), raw(b->point), &impl_->filter,
                                           polys.data(), &count, kMaxPathPolys);
  // When the search cannot get to the goal, Detour returns a route to the closest polygon it
  // found; that is rejected here.
  if (dtStatusFailed(status) || count == 0 || polys[count - 1] != b->ref) return {};
  // A path may reach the end polygon only partly; aim for the nearest point on it.
  Vec3 end = b->point;
  if (dtStatusDetail(status, DT_PARTIAL_RESULT))
    impl_->query->closestPointOnPoly(polys[count - 1], raw(b->point), &end.x, nullptr);
  std::vector<Vec3> corners(kMaxPathPolys);
  int cornerCount = 0;
  impl_->query->findStraightPath(raw(a->point), raw(end), polys.data(), count, &corners.front().x, nullptr,
                                 nullptr, &cornerCount, kMaxPathPolys);
  // Trims the buffer to the corners written; the first is the snapped start, not the caller's
  // point.
  corners.resize(cornerCount);
  return corners;
}

}  // namespace engine::physics
