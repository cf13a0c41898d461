/*
 * Collects navmesh geometry as one shared vertex list with triangle indices into it. The adding
 * methods append and offset their indices by the vertices already there, so calls can be mixed in
 * one input.
 */
#include "engine/nav/nav_input.h"

#include <cstring>

namespace pradera::nav {

void BoxCorners(const NavBox& box, Vec3 out[8]) {
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the high side in x, y and z: corner 6 is (-1, 1, 1).
    // AddBoxTop and the navmesh build's face table rely on this order.
    Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    out[i] = box.center + box.rotation * (s * box.halfExtents);
  }
}

void NavInput::AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
  auto base = static_cast<std::uint32_t>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c});
  // Recast wants counter-clockwise seen from above, so upward faces keep their normal up.
  if (glm::cross(b - a, c - a).y >= 0)
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
  else
    triangles.insert(triangles.end(), {base, base + 2, base + 1});
}

void NavInput::AddBoxTop(const NavBox& box) {
  Vec3 c[8];
  BoxCorners(box, c);
  AddTriangle(c[2], c[3], c[7]);
  AddTriangle(c[2], c[7], c[6]);
}

void NavInput::AddGrid(Vec3 origin, Vec3 size, int res, const std::vector<float>& heights) {
  // A wrong count of heights adds nothing, and a side below 2 would divide by zero in the step.
  if (res < 2 || heights.size() != static_cast<std::size_t>(res) * res) return;
  auto base = static_cast<std::uint32_t>(vertices.size());
  float step = 1.0f / static_cast<float>(res - 1);
  for (int z = 0; z < res; ++z)
    for (int x = 0; x < res; ++x)
      vertices.push_back(origin + Vec3(x * step * size.x, heights[z * res + x] * size.y, z * step * size.z));
  for (int z = 0; z + 1 < res; ++z)
    for (int x = 0; x + 1 < res; ++x) {
      std::uint32_t i = base + z * res + x;
      std::uint32_t r = static_cast<std::uint32_t>(res);
      triangles.insert(triangles.end(), {i, i + r, i + 1, i + 1, i + r, i + r + 1});
    }
}

// Raw bytes are mixed in order, so the same geometry added in another order will usually hash
// differently.
std::uint64_t NavInput::Hash() const {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, std::size_t n) {
    auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(vertices.data(), vertices.size() * sizeof(Vec3));
  mix(triangles.data(), triangles.size() * sizeof(std::uint32_t));
  mix(obstacles.data(), obstacles.size() * sizeof(NavBox));
  return h;
}

}  // namespace pradera::nav
