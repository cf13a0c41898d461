/*
 * Checks how a square vertex grid is cut into blocks of triangles, and how far a point lies from a
 * box. Each block is read as a range of the shared index list, and its vertices are recomputed
 * from those indices to compare with its bounds.
 */
#include "engine/render/terrain_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/vector_relational.hpp>
#include <tuple>

namespace pradera::terrain_blocks_test {
namespace {

// Every grid square's two triangles land in exactly one block, whatever the grid's size against
// the block's; each block's bounds hold its own vertices.
TEST(TerrainBlocks, EverySquareOnceAndBoundsHoldTheirVertices) {
  struct Case {
    int res, quads;
    std::size_t blocks;
  };
  // Blocks a side are the res - 1 squares divided by quads, rounded up: res 66 has 65 squares, so
  // 9 blocks a side and 81 in all. A quads of 0 counts as 1.
  const Case cases[] = {{2, 8, 1}, {9, 8, 1}, {10, 8, 4}, {65, 8, 64}, {66, 8, 81}, {5, 1, 16}, {5, 0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "res " << c.res << ", " << c.quads << " squares a block");
    // Uneven heights, 0 to 4, make the bounds matter in y too.
    auto position = [](int x, int z) { return glm::vec3(x * 2.0f, float((x * 7 + z * 3) % 5), z * 3.0f); };
    std::vector<std::uint32_t> indices;
    const auto blocks = BlockGrid(c.res, c.quads, position, indices);
    EXPECT_EQ(blocks.size(), c.blocks);
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(c.res - 1) * (c.res - 1) * 6);
    std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> triangles;
    std::uint32_t next = 0;
    for (const TerrainBlock& b : blocks) {
      EXPECT_EQ(b.first, next) << "blocks follow one another";
      next = b.first + b.count;
      for (std::uint32_t i = b.first; i < b.first + b.count; i += 3) {
        triangles.insert({indices[i], indices[i + 1], indices[i + 2]});
        for (int k = 0; k < 3; ++k) {
          // Vertices are numbered row by row: with res 10, index 23 is x 3, z 2.
          const glm::vec3 p = position(static_cast<int>(indices[i + k] % c.res), static_cast<int>(indices[i + k] / c.res));
          EXPECT_TRUE(glm::all(glm::lessThanEqual(b.min, p)) && glm::all(glm::lessThanEqual(p, b.max)));
        }
      }
    }
    EXPECT_EQ(triangles.size(), indices.size() / 3) << "no triangle twice";
  }
}

TEST(TerrainBlocks, DistanceToBox) {
  const glm::vec3 lo(0, 0, 0), hi(10, 2, 10);
  EXPECT_FLOAT_EQ(DistanceToBox({5, 1, 5}, lo, hi), 0) << "inside";
  EXPECT_FLOAT_EQ(DistanceToBox({5, 6, 5}, lo, hi), 4) << "above";
  // 3 past in x, 4 past in z, level with the top: sqrt(9 + 16) = 5.
  EXPECT_FLOAT_EQ(DistanceToBox({13, 2, 14}, lo, hi), 5) << "off a corner";
}

}  // namespace
}  // namespace pradera::terrain_blocks_test
