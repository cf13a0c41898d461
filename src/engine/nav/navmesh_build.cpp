/*
 * Builds a Detour navmesh tile by tile from walkable triangles and blocking boxes. The
 * NavMeshBuild constructor runs Prepare, which gathers the geometry, sets the cell sizes, sorts
 * triangles into tiles and creates an empty mesh. Step then sends tiles through BuildTile, so the
 * work can be spread over many calls, and Take hands over the mesh once the last tile is done. The
 * state between calls lives in Parts, and a failed stage is thrown as std::runtime_error.
 */
#include "engine/nav/navmesh_build.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace pradera::nav {
namespace {

// Holds one Recast object and frees it with its own function at the end of the scope, also when a
// later stage throws. make() refuses null, so the object can be dereferenced after it without a
// check.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p = nullptr;
  Owned() = default;
  ~Owned() { reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  void make(T* ptr) {
    reset();
    if (!ptr) throw std::runtime_error("navmesh build: out of memory");
    p = ptr;
  }
  void reset() {
    if (p) Free(p);
    p = nullptr;
  }
  T& operator*() const { return *p; }
};

void Check(bool ok, const char* stage) {
  if (!ok) throw std::runtime_error(std::string("navmesh build failed at ") + stage);
}

constexpr unsigned short kWalkFlag = 1;

// The outline of a box seen from above: the convex hull of its corners on the ground plane,
// as x, y, z triples (y unused), in the order Recast wants.
std::vector<float> FootprintHull(const Vec3 (&corners)[8]) {
  // Each Vec2 holds world x and z, so its y is the world's z. The points are sorted by x, then z,
  // and the hull is walked in two chains.
  std::vector<Vec2> pts;
  for (Vec3 c : corners) pts.emplace_back(c.x, c.z);
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Room for both chains before the repeated end point is cut off.
  std::vector<Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  // The first chain runs from the lowest x to the highest. A point that gives no left turn is
  // dropped, duplicates included: an upright box puts every ground point in twice, and its eight
  // corners leave four.
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second chain runs back from the last point but one; `t` keeps it from removing points of
  // the first chain.
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  // The second chain ends on the starting point, which is already in the hull.
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (Vec2 p : hull) out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

// What every tile's build reads: the triangles, which of them touch each tile, the obstacles'
// outlines, and the mesh the tiles go into.
struct NavMeshBuild::Parts {
  NavBuildSettings s;
  rcConfig cfg{};  // a tile's, with the whole field's bounds
  // `next` is the tile to build next, counted row by row along x.
  int tilesX = 0, tilesZ = 0, next = 0;
  std::vector<float> verts;
  std::vector<int> tris;
  // One area per triangle, in the order of `tris`; RC_NULL_AREA is not walkable.
  std::vector<unsigned char> areas;
  std::vector<std::vector<int>> trianglesOf;  // by tile, the triangles that reach into it or its border
  struct Outline {
    std::vector<float> hull;
    // World heights between which the outline blocks.
    float lo, hi;
  };
  std::vector<Outline> obstacles;
  // Set from the bits left for polygons in a reference; BuildTile throws above it.
  int maxPolysPerTile = 0;
  // Set once a tile has been added; without one the finished build counts as failed.
  bool anyPolygon = false;
  NavMeshPtr mesh;
};

namespace {

// Cells along a tile's side: small enough that one tile of the big field builds in a few
// milliseconds, so a frame can take one or two without a stall.
constexpr int kTileCells = 64;

// The smallest power of two not below v: 20 gives 32, and 0 gives 1.
unsigned NextPowerOfTwo(unsigned v) {
  unsigned p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(unsigned v) {
  int n = 0;
  while (v > 1) v >>= 1, ++n;
  return n;
}

// Needs b.s filled in. Everything the tiles share is set here once, and BuildTile changes only the
// mesh and anyPolygon.
void Prepare(NavMeshBuild::Parts& b, const NavInput& input) {
  if (input.empty()) throw std::runtime_error("navmesh build: the scene marks no walkable surface");
  const NavBuildSettings& s = b.s;
  // Walkable triangles first, then every face of every obstacle as unwalkable solid.
  for (Vec3 v : input.vertices) b.verts.insert(b.verts.end(), {v.x, v.y, v.z});
  // These indices stay valid because the obstacles' corners are appended after the input's
  // vertices.
  for (auto i : input.triangles) b.tris.push_back(static_cast<int>(i));
  const int walkableTris = static_cast<int>(input.triangles.size() / 3);
  // Zero is the null area, so a triangle stays unwalkable until the slope test below marks it.
  b.areas.assign(walkableTris, 0);
  // Two triangles for each side, as indices into the corner order of BoxCorners.
  static const int kBoxFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const NavBox& box : input.obstacles) {
    Vec3 c[8];
    BoxCorners(box, c);
    int base = static_cast<int>(b.verts.size() / 3);
    for (Vec3 v : c) b.verts.insert(b.verts.end(), {v.x, v.y, v.z});
    for (auto& f : kBoxFaces) b.tris.insert(b.tris.end(), {base + f[0], base + f[1], base + f[2]});
    // Rasterised boxes are hollow shells: what lies inside their footprint is cleared too.
    float lo = c[0].y, hi = c[0].y;
    for (Vec3 v : c) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    // The lower limit is one climb beneath the box, so ground slightly under its bottom is blocked
    // as well.
    b.obstacles.push_back({FootprintHull(c), lo - s.agentClimb, hi});
  }
  b.areas.resize(b.tris.size() / 3, RC_NULL_AREA);
  const int nverts = static_cast<int>(b.verts.size() / 3);

  rcConfig& cfg = b.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so whole cells do not let an agent through
  // where it would not fit: a radius of 0.5 with cells of 0.3 becomes 2 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: isolated regions under 64 are dropped, and those under 400 are merged into
  // a neighbour where possible.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;  // cells beyond the tile, so that edges match their neighbours
  // With a radius of 2 cells the border is 5, and the tile's field is 64 + 10 = 74 cells wide.
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  rcCalcBounds(b.verts.data(), nverts, cfg.bmin, cfg.bmax);
  // Leaves one agent's height of room above the highest vertex.
  cfg.bmax[1] += s.agentHeight;
  // Checked in floats first: far-flung content would overflow the library's whole cell counts.
  const double cellsX = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs, cellsZ = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
  // Written as a negated <= so that NaN from broken coordinates is refused too.
  if (!(cellsX * cellsZ <= 16'000'000.0)) throw std::runtime_error("navmesh build: the walkable area is too large for the cell size");
  int gridX = 0, gridZ = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gridX, &gridZ);
  // Rounded up, so a remainder gets its own tile: 130 cells need 3.
  b.tilesX = (gridX + kTileCells - 1) / kTileCells;
  b.tilesZ = (gridZ + kTileCells - 1) / kTileCells;

  // Steep walkable triangles stay unwalkable; box tops stay null so agents do not land there.
  rcContext ctx(false);
  // Only the first walkableTris triangles are passed, so obstacle faces keep their null area.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, b.verts.data(), nverts, b.tris.data(), walkableTris, b.areas.data());

  const float tileSide = kTileCells * cfg.cs, border = cfg.borderSize * cfg.cs;
  b.trianglesOf.assign(static_cast<std::size_t>(b.tilesX) * b.tilesZ, {});
  for (int t = 0; t < static_cast<int>(b.tris.size() / 3); ++t) {
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    for (int k = 0; k < 3; ++k) {
      const float* v = &b.verts[3 * b.tris[3 * t + k]];
      lo[0] = std::min(lo[0], v[0]), hi[0] = std::max(hi[0], v[0]);
      lo[1] = std::min(lo[1], v[2]), hi[1] = std::max(hi[1], v[2]);
    }
    // The tile a coordinate falls in; the clamp keeps a position on or past the field's edge in
    // the outermost tile.
    auto tile = [&](float w, float origin, int count) {
      return std::clamp(static_cast<int>(std::floor((w - origin) / tileSide)), 0, count - 1);
    };
    // The bounds are widened by the border, so a triangle near an edge goes to both tiles. With a
    // side of 19.2 and a border of 1.5, one from 18 to 19 reaches from 16.5 to 20.5 and lands in
    // tiles 0 and 1.
    for (int z = tile(lo[1] - border, cfg.bmin[2], b.tilesZ); z <= tile(hi[1] + border, cfg.bmin[2], b.tilesZ); ++z)
      for (int x = tile(lo[0] - border, cfg.bmin[0], b.tilesX); x <= tile(hi[0] + border, cfg.bmin[0], b.tilesX); ++x)
        b.trianglesOf[static_cast<std::size_t>(z) * b.tilesX + x].push_back(t);
  }

  // Detour's 32-bit polygon references share their bits between the tile and the polygon.
  dtNavMeshParams params{};
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = params.tileHeight = tileSide;
  // Tile and polygon bits add up to 22, which leaves the 10 salt bits Detour's init demands. For
  // 20 tiles the count rounds up to 32, which takes 5 bits and leaves 17, or 131072 polygons a
  // tile.
  const int tileBits = std::min(Log2(NextPowerOfTwo(static_cast<unsigned>(b.tilesX * b.tilesZ))), 14);
  params.maxTiles = 1 << tileBits;
  params.maxPolys = b.maxPolysPerTile = 1 << (22 - tileBits);
  b.mesh.reset(dtAllocNavMesh());
  if (!b.mesh) throw std::runtime_error("navmesh build: out of memory");
  if (dtStatusFailed(b.mesh->init(&params))) throw std::runtime_error("navmesh build failed at navmesh init");
}

// The polygons of one tile into the mesh (none, when nothing there is walkable).
void BuildTile(NavMeshBuild::Parts& b, int tx, int tz) {
  const std::vector<int>& mine = b.trianglesOf[static_cast<std::size_t>(tz) * b.tilesX + tx];
  if (mine.empty()) return;
  rcConfig cfg = b.cfg;
  const float side = kTileCells * cfg.cs, border = cfg.borderSize * cfg.cs;
  // The tile's own square plus the border on each side, which matches cfg.width and cfg.height.
  // The height range stays that of the whole field.
  cfg.bmin[0] = b.cfg.bmin[0] + tx * side - border;
  cfg.bmin[2] = b.cfg.bmin[2] + tz * side - border;
  cfg.bmax[0] = b.cfg.bmin[0] + (tx + 1) * side + border;
  cfg.bmax[2] = b.cfg.bmin[2] + (tz + 1) * side + border;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  tris.reserve(mine.size() * 3);
  areas.reserve(mine.size());
  // Only indices and areas are copied; the vertices stay shared by all tiles.
  for (int t : mine) {
    tris.insert(tris.end(), {b.tris[3 * t], b.tris[3 * t + 1], b.tris[3 * t + 2]});
    areas.push_back(b.areas[t]);
  }

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid;
  solid.make(rcAllocHeightfield());
  Check(rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch), "heightfield");
  Check(rcRasterizeTriangles(&ctx, b.verts.data(), static_cast<int>(b.verts.size() / 3), tris.data(), areas.data(),
                             static_cast<int>(areas.size()), *solid, cfg.walkableClimb),
        "rasterise");
  // This filter comes first because it can make spans walkable again that the ledge filter has
  // closed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf;
  chf.make(rcAllocCompactHeightfield());
  Check(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf), "compact heightfield");
  // The compact form replaces it, so its memory is released before the later stages.
  solid.reset();
  // Outlines are blocked before the erosion, so agents keep their radius away from them as from
  // any other edge.
  for (const auto& o : b.obstacles)
    rcMarkConvexPolyArea(&ctx, o.hull.data(), static_cast<int>(o.hull.size() / 3), o.lo, o.hi, RC_NULL_AREA, *chf);
  Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erode");
  // The region stage reads this distance field, so it must be built first.
  Check(rcBuildDistanceField(&ctx, *chf), "distance field");
  Check(rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
  Owned<rcContourSet, rcFreeContourSet> cset;
  cset.make(rcAllocContourSet());
  Check(rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset), "contours");
  // Nothing walkable here is no error: the tile is left out and anyPolygon stays as it was.
  if ((*cset).nconts == 0) return;
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh;
  pmesh.make(rcAllocPolyMesh());
  Check(rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "polygons");
  if ((*pmesh).npolys == 0) return;
  if ((*pmesh).npolys > b.maxPolysPerTile) throw std::runtime_error("navmesh build: too many polygons in one tile");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh;
  dmesh.make(rcAllocPolyMeshDetail());
  Check(rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh), "detail");

  rcPolyMesh& pm = *pmesh;
  rcPolyMeshDetail& dm = *dmesh;
  // Recast leaves the flags at 0 and Detour's default filter would reject every polygon.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = kWalkFlag;
  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  params.detailMeshes = dm.meshes;
  params.detailVerts = dm.verts;
  params.detailVertsCount = dm.nverts;
  params.detailTris = dm.tris;
  params.detailTriCount = dm.ntris;
  params.walkableHeight = b.s.agentHeight;
  params.walkableRadius = b.s.agentRadius;
  params.walkableClimb = b.s.agentClimb;
  params.tileX = tx;
  // Detour's tile y is the row along world z.
  params.tileY = tz;
  // Recast has already taken the border off these bounds, so they fit the tile's place in the
  // mesh.
  rcVcopy(params.bmin, pm.bmin);
  rcVcopy(params.bmax, pm.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  Check(dtCreateNavMeshData(&params, &data, &size), "navmesh data");
  // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added; on failure it is still
  // ours to free.
  if (dtStatusFailed(b.mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    throw std::runtime_error("navmesh build failed at adding a tile");
  }
  b.anyPolygon = true;
}

}  // namespace

NavMeshBuild::NavMeshBuild(const NavInput& input, const NavBuildSettings& settings) : parts_(std::make_unique<Parts>()) {
  // Settings go in first, since Prepare reads them.
  parts_->s = settings;
  Prepare(*parts_, input);
}

// Defined here, where Parts is a complete type, as std::unique_ptr needs to delete it.
NavMeshBuild::~NavMeshBuild() = default;

bool NavMeshBuild::Step() {
  Parts& b = *parts_;
  const int tiles = b.tilesX * b.tilesZ;
  // Tiles with nothing in them cost nothing: a step ends after one that has.
  while (b.next < tiles) {
    // Moved on before the build, so a tile that throws is not tried again by a later call.
    const int t = b.next++;
    const bool some = !b.trianglesOf[t].empty();
    // The index splits into column and row: with 5 tiles across, tile 7 is column 2 of row 1.
    BuildTile(b, t % b.tilesX, t / b.tilesX);
    b.trianglesOf[t] = {};
    if (some) break;
  }
  if (b.next < tiles) return false;
  if (!b.anyPolygon) throw std::runtime_error("navmesh build: no walkable polygon is left (all blocked or too small)");
  return true;
}

bool NavMeshBuild::done() const { return parts_->next == parts_->tilesX * parts_->tilesZ; }

int NavMeshBuild::tiles() const { return parts_->tilesX * parts_->tilesZ; }

// Null before the last tile, and also after a build that left no polygon, although done() is true
// then. The mesh is moved out, so it can be taken once.
NavMeshPtr NavMeshBuild::Take() { return done() && parts_->anyPolygon ? std::move(parts_->mesh) : nullptr; }

NavMeshPtr BuildNavMesh(const NavInput& input, const NavBuildSettings& s) {
  NavMeshBuild build(input, s);
  // Every call moves `next` on or throws, so the loop ends.
  while (!build.Step()) {
  }
  return build.Take();
}

}  // namespace pradera::nav
