#include "engine/render/frustum.h"

#include <glm/geometric.hpp>

namespace pradera {

Frustum FrustumOf(const glm::mat4& m) {
  // Rows of the matrix: a clip-space point is inside when -w <= x, y, z <= w.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  Frustum f;
  for (int axis = 0; axis < 3; ++axis) {
    f.planes[axis * 2] = row[3] + row[axis];
    f.planes[axis * 2 + 1] = row[3] - row[axis];
  }
  for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool SphereOutside(const Frustum& f, const glm::vec3& centre, float radius) {
  for (const glm::vec4& p : f.planes)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
  return false;
}

}  // namespace pradera
