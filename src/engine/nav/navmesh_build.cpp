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

template <class T, void (*Free)(T*)>
struct Owned {
  T* p;
  explicit Owned(T* ptr) : p(ptr) {
    if (!p) throw std::runtime_error("navmesh build: out of memory");
  }
  ~Owned() { Free(p); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T& operator*() const { return *p; }
};

void Check(bool ok, const char* stage) {
  if (!ok) throw std::runtime_error(std::string("navmesh build failed at ") + stage);
}

constexpr unsigned short kWalkFlag = 1;

// The outline of a box seen from above: the convex hull of its corners on the ground plane,
// as x, y, z triples (y unused), in the order Recast wants.
std::vector<float> FootprintHull(const Vec3 (&corners)[8]) {
  std::vector<Vec2> pts;
  for (Vec3 c : corners) pts.emplace_back(c.x, c.z);
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  std::vector<float> out;
  for (Vec2 p : hull) out.insert(out.end(), {p.x, 0.0f, p.y});
  return out;
}

}  // namespace

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMeshPtr BuildNavMesh(const NavInput& input, const NavBuildSettings& s) {
  if (input.empty()) throw std::runtime_error("navmesh build: the scene marks no walkable surface");

  // Walkable triangles first, then every face of every obstacle as unwalkable solid.
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  for (Vec3 v : input.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  for (auto i : input.triangles) tris.push_back(static_cast<int>(i));
  areas.assign(input.triangles.size() / 3, 0);
  static const int kBoxFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  std::size_t walkableTris = areas.size();
  for (const NavBox& box : input.obstacles) {
    Vec3 c[8];
    BoxCorners(box, c);
    int base = static_cast<int>(verts.size() / 3);
    for (Vec3 v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
    for (auto& f : kBoxFaces) tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
  }
  areas.resize(tris.size() / 3, RC_NULL_AREA);
  int nverts = static_cast<int>(verts.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;
  // Checked in floats first: far-flung content would overflow the library's whole cell counts.
  const double cellsX = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs, cellsZ = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
  if (!(cellsX * cellsZ <= 16'000'000.0)) throw std::runtime_error("navmesh build: the walkable area is too large for the cell size");
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL)
    throw std::runtime_error("navmesh build: the walkable area is too large for the cell size");

  rcContext ctx(false);
  Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
  Check(rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch), "heightfield");
  // Steep walkable triangles stay unwalkable; box tops stay null so agents do not land there.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(),
                          static_cast<int>(walkableTris), areas.data());
  Check(rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), static_cast<int>(tris.size() / 3),
                             *solid, cfg.walkableClimb),
        "rasterise");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
  Check(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf), "compact heightfield");
  // Rasterised boxes are hollow shells: clear what lies inside their footprint too.
  for (const NavBox& box : input.obstacles) {
    Vec3 c[8];
    BoxCorners(box, c);
    std::vector<float> hull = FootprintHull(c);
    float lo = c[0].y, hi = c[0].y;
    for (Vec3 v : c) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), lo - s.agentClimb, hi, RC_NULL_AREA, *chf);
  }
  Check(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf), "erode");
  Check(rcBuildDistanceField(&ctx, *chf), "distance field");
  Check(rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea), "regions");
  Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
  Check(rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset), "contours");
  Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
  Check(rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh), "polygons");
  Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  Check(rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh), "detail");
  if ((*pmesh).npolys == 0) throw std::runtime_error("navmesh build: no walkable polygon is left (all blocked or too small)");

  // Recast leaves the flags at 0 and Detour's default filter would reject every polygon.
  for (int i = 0; i < (*pmesh).npolys; ++i) (*pmesh).flags[i] = kWalkFlag;
  dtNavMeshCreateParams params{};
  params.verts = (*pmesh).verts;
  params.vertCount = (*pmesh).nverts;
  params.polys = (*pmesh).polys;
  params.polyAreas = (*pmesh).areas;
  params.polyFlags = (*pmesh).flags;
  params.polyCount = (*pmesh).npolys;
  params.nvp = (*pmesh).nvp;
  params.detailMeshes = (*dmesh).meshes;
  params.detailVerts = (*dmesh).verts;
  params.detailVertsCount = (*dmesh).nverts;
  params.detailTris = (*dmesh).tris;
  params.detailTriCount = (*dmesh).ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentClimb;
  rcVcopy(params.bmin, (*pmesh).bmin);
  rcVcopy(params.bmax, (*pmesh).bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  Check(dtCreateNavMeshData(&params, &data, &size), "navmesh data");
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    throw std::runtime_error("navmesh build: out of memory");
  }
  if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    throw std::runtime_error("navmesh build failed at navmesh init");
  }
  return mesh;
}

}  // namespace pradera::nav
