#pragma once
// The geometry a navmesh is built from, in world space: walkable triangles and blocking boxes.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace pradera::nav {

struct NavBox {
  Vec3 center{0, 0, 0};
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  Quat rotation{1, 0, 0, 0};
};

struct NavInput {
  std::vector<Vec3> vertices;        // walkable surface
  std::vector<std::uint32_t> triangles;
  std::vector<NavBox> obstacles;

  void AddTriangle(Vec3 a, Vec3 b, Vec3 c);
  void AddBoxTop(const NavBox& box);  // the upper face of a box, walkable
  // A terrain grid: res x res heights (z rows, x columns), 0..1 of size.y, from `origin`.
  void AddGrid(Vec3 origin, Vec3 size, int resolution, const std::vector<float>& heights);
  bool empty() const { return triangles.empty(); }
  std::uint64_t Hash() const;  // the same input gives the same hash, so a build can be reused
};

// The corners of a box, for rasterising and for bounds.
void BoxCorners(const NavBox& box, Vec3 out[8]);

}  // namespace pradera::nav
