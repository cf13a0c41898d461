#pragma once
// The ground's grid cut into square blocks of triangles, each block's indices together, so that
// the renderer can leave out blocks the camera cannot see, draw the near ones first, and give
// only the near ones the detail texture.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

namespace pradera {

struct TerrainBlock {
  std::uint32_t first = 0, count = 0;  // range in the index list
  glm::vec3 min{0}, max{0};            // bounds in the terrain's own space
};

// Appends the triangles of a `res` x `res` vertex grid (vertex z * res + x at `position(x, z)`)
// to `indices`, `quads` x `quads` grid squares a block (fewer along the far edges).
std::vector<TerrainBlock> BlockGrid(int res, int quads, const std::function<glm::vec3(int, int)>& position,
                                    std::vector<std::uint32_t>& indices);

// Distance from `p` to the nearest point of the box (0 inside it).
float DistanceToBox(const glm::vec3& p, const glm::vec3& min, const glm::vec3& max);

}  // namespace pradera
