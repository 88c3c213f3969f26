/*
 * Turns the level geometry touching one tile into a block of Detour tile data. The build voxelises
 * floors and obstacles into a heightfield, filters and compacts it, cuts away blockers and the
 * agent's radius, partitions what is left into regions and traces those into polygons. Settings
 * and tile bounds are converted once into an rcConfig that feeds the Recast stages, so the order
 * of those stages is the main thing to preserve. A failing stage throws, while a tile with nothing
 * to walk on yields empty data.
 */
#include "NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace engine::physics::detail {

namespace {

static_assert(sizeof(Vec3) == 3 * sizeof(float), "Recast reads vertices as packed floats");

// Detour's query filter passes a polygon only when it shares a flag with the include mask, so a
// polygon left at 0 can't be walked.
constexpr unsigned short kWalkFlag = 1;
constexpr int kVertsPerPoly = 6;

// Recast objects need their own free functions; the overloads pick the right one, and an exception
// from require releases what earlier stages allocated.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

void require(bool ok, const char* step) {
  if (!ok) throw std::runtime_error(std::string("navigation mesh: ") + step + " failed");
}

// Needs at least one vertex, since front() on an empty vector is undefined; rasterize returns
// before calling this when there are no triangles.
const float* floats(const TriangleMesh& mesh) { return &mesh.vertices.front().x; }

// Converts world units to voxels, rounding against the agent: height and radius go up, climb goes
// down. With cells of 0.3, a radius of 0.5 becomes 2 cells; with a cell height of 0.2, a climb of
// 0.5 becomes 2 voxels.
rcConfig tileConfig(const NavBuildSettings& s, int border, const TileBounds& b) {
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = int(std::floor(s.agentMaxClimb / s.cellHeight));
  cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = int(s.edgeMaxLength / s.cellSize);
  cfg.maxSimplificationError = s.edgeMaxError;
  // Region sizes are given as side lengths and squared into cell counts: 8 means 64 cells.
  cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
  cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
  cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
  cfg.tileSize = s.tileSize;
  cfg.borderSize = border;
  // The border lies on both sides, so a tile of 64 cells with a border of 5 spans 74; the bounds
  // below are padded by the same amount to match the grid.
  cfg.width = cfg.height = s.tileSize + 2 * border;
  float extent = s.tileSize * s.cellSize, pad = border * s.cellSize;
  cfg.bmin[0] = b.minX - pad;
  cfg.bmin[1] = b.minY;
  cfg.bmin[2] = b.minZ - pad;
  cfg.bmax[0] = b.minX + extent + pad;
  cfg.bmax[1] = b.maxY;
  cfg.bmax[2] = b.minZ + extent + pad;
  return cfg;
}

// Obstacle triangles keep RC_NULL_AREA whatever their slope, so they are solid but can't be stood
// on. Floor triangles become walkable only within the slope limit.
void rasterize(rcContext& ctx, const TriangleMesh& mesh, const std::vector<int>& tris, bool walkable,
               const rcConfig& cfg, rcHeightfield& solid) {
  if (tris.empty()) return;
  int count = int(tris.size() / 3);
  std::vector<unsigned char> areas(count, RC_NULL_AREA);
  int vertexCount = int(mesh.vertices.size());
  if (walkable) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, floats(mesh), vertexCount, tris.data(), count, areas.data());
  require(rcRasterizeTriangles(&ctx, floats(mesh), vertexCount, tris.data(), areas.data(), count, solid, cfg.walkableClimb),
          "rasterising");
}

// Clears walkable cells inside each footprint. This has to happen before erosion, so that the
// agent's radius is also kept clear of the blockers' edges.
void markBlockers(rcContext& ctx, const NavGeometry& geometry, const std::vector<int>& blockers, const rcConfig& cfg,
                  rcCompactHeightfield& chf) {
  for (int index : blockers) {
    const NavBlocker& blocker = geometry.blockers[index];
    std::vector<float> verts;
    // The height stored here is only filler: Recast tests the footprint in x and z and takes the
    // vertical range from the two arguments below.
    for (const Vec3& p : blocker.footprint) verts.insert(verts.end(), {p.x, blocker.minY, p.z});
    // A floor touching the blocker's base rounds to the voxel below it: reach one cell lower.
    rcMarkConvexPolyArea(&ctx, verts.data(), int(blocker.footprint.size()), blocker.minY - cfg.ch, blocker.maxY,
                         RC_NULL_AREA, chf);
  }
}

// Only the watershed method needs the distance field, and it must exist before the regions are
// built.
void partition(rcContext& ctx, const NavBuildSettings& s, const rcConfig& cfg, rcCompactHeightfield& chf) {
  switch (s.partition) {
    case NavPartition::Watershed:
      require(rcBuildDistanceField(&ctx, chf), "distance field");
      require(rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
      break;
    case NavPartition::Monotone:
      require(rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
      break;
    case NavPartition::Layers:
      require(rcBuildLayerRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea), "regions");
      break;
  }
}

}  // namespace

// Keeps references, so the geometry and settings must outlive the builder.
NavTileBuilder::NavTileBuilder(const NavGeometry& geometry, const NavBuildSettings& settings)
    : geometry_(geometry), settings_(settings) {}

// Erosion also eats inwards from the edge of the voxel grid, and the border absorbs that loss. A
// radius of 0.5 with cells of 0.3 gives 2 + 3 = 5.
int NavTileBuilder::borderCells() const { return int(std::ceil(settings_.agentRadius / settings_.cellSize)) + 3; }

TileData NavTileBuilder::build(const TileBounds& bounds, const TileGeometry& parts) const {
  if (parts.walkable.empty()) return {};
  rcContext ctx(false);
  rcConfig cfg = tileConfig(settings_, borderCells(), bounds);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  require(solid && rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch),
          "heightfield");
  // Floors first: where an obstacle's top meets a floor span, the later span's area would win.
  rasterize(ctx, geometry_.walkable, parts.walkable, true, cfg, *solid);
  rasterize(ctx, geometry_.obstacles, parts.obstacles, false, cfg, *solid);
  // This filter can make spans walkable, while the next two only take walkability away; run last,
  // it could restore spans they had rejected.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  require(chf && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf),
          "compact heightfield");
  solid.reset();
  markBlockers(ctx, geometry_, parts.blockers, cfg, *chf);
  require(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erosion");
  partition(ctx, settings_, cfg, *chf);

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  require(contours && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours), "contours");
  // Filtering and erosion can leave no region at all, which is an empty tile and not an error.
  if (contours->nconts == 0) return {};
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  require(polys && rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys), "polygons");
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  require(detail && rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail),
          "detail mesh");
  if (polys->npolys == 0) return {};
  // Recast gives every floor at least one voxel of thickness, so its surface comes out one voxel
  // above a floor that lies on a voxel boundary, and it lifts the detail vertices by another. The
  // heightfield starts on a multiple of the voxel height, so floors at such heights come back exact.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= 2.0f * cfg.ch;

  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the agent's sizes in world units here, unlike the voxel counts in rcConfig.
  params.walkableHeight = settings_.agentHeight;
  params.walkableRadius = settings_.agentRadius;
  params.walkableClimb = settings_.agentMaxClimb;
  params.tileX = bounds.x;
  params.tileY = bounds.y;
  params.tileLayer = 0;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  // Polygon vertices are stored in voxels above bmin, so lowering the base takes one voxel off
  // them. With a cell height of 0.2, a floor at 0 comes out at 0.2 and returns to 0.
  params.bmin[1] -= cfg.ch;
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileData tile;
  require(dtCreateNavMeshData(&params, &tile.data, &tile.size), "tile data");
  return tile;
}

}  // namespace engine::physics::detail
