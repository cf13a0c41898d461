/*
 * Cuts a grid of res by res vertices into blocks with their own index range and bounds, and
 * measures a point's distance to such bounds. Indices count over the whole grid and are appended
 * to what the caller passes in.
 */
#include "engine/render/terrain_blocks.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace pradera {

std::vector<TerrainBlock> BlockGrid(int res, int quads, const std::function<glm::vec3(int, int)>& position,
                                    std::vector<std::uint32_t>& indices) {
  std::vector<TerrainBlock> blocks;
  quads = std::max(1, quads);
  for (int bz = 0; bz + 1 < res; bz += quads)
    for (int bx = 0; bx + 1 < res; bx += quads) {
      TerrainBlock b;
      b.first = static_cast<std::uint32_t>(indices.size());
      b.min = b.max = position(bx, bz);
      // The last block may be smaller: with res 6 and quads 4, blocks start at 0 and 4, and the
      // second is one quad wide.
      const int ex = std::min(bx + quads, res - 1), ez = std::min(bz + quads, res - 1);
      // Includes the far edge, whose vertices the neighbouring block shares.
      for (int z = bz; z <= ez; ++z)
        for (int x = bx; x <= ex; ++x) {
          const glm::vec3 p = position(x, z);
          b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
        }
      for (int z = bz; z < ez; ++z)
        for (int x = bx; x < ex; ++x) {
          const std::uint32_t a = z * res + x, r = a + 1, c = a + res, d = c + 1;
          indices.insert(indices.end(), {a, c, r, r, c, d});
        }
      b.count = static_cast<std::uint32_t>(indices.size()) - b.first;
      blocks.push_back(b);
    }
  return blocks;
}

float DistanceToBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max) {
  // Inside the box the clamp returns p itself, so the distance is 0.
  return glm::length(p - glm::clamp(p, min, max));
}

}  // namespace pradera
