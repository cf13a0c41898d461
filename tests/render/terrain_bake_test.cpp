#include "engine/render/terrain_bake.h"

#include <gtest/gtest.h>

namespace pradera::terrain_bake_test {
namespace {

TextureDef Flat(Color c) {
  TextureDef d;
  d.size = 4;
  d.color = c;
  return d;
}

// Five flat layers on a field of 2x2 cells: the cell 0 is mostly grass with a little of every
// other layer, the others have nothing painted.
struct Bake : ::testing::Test {
  TextureDef grass = Flat({0, 1, 0, 1}), dry = Flat({1, 1, 0, 1}), earth = Flat({0.5f, 0.25f, 0, 1});
  TextureDef path = Flat({1, 0.8f, 0.6f, 1}), snow = Flat({1, 1, 1, 1});
  std::vector<const TextureDef*> defs{&grass, &dry, &earth, &path, &snow};
  // The weights of a row of cells need not add up to one: the bake shares them out.
  std::vector<float> weights = [] {
    std::vector<float> w(20, 0.0f);
    w[0] = 1.3f, w[1] = w[2] = w[3] = 0.2f, w[4] = 0.1f;
    return w;
  }();
};

TEST_F(Bake, BlendsAllLayersColoursAndGivesTheSlotsToTheMostUsed) {
  const TerrainBake b = BakeTerrain(weights, 2, defs);
  ASSERT_EQ(b.res, 2);
  // Shares 0.65 0.1 0.1 0.1 0.05: red = 0.1 + 0.05 + 0.1 + 0.05 = 0.3.
  EXPECT_NEAR(b.colour[0], 0.3f * 255, 1.5f);
  EXPECT_NEAR(b.colour[1], (0.65f + 0.1f + 0.025f + 0.08f + 0.05f) * 255, 1.5f);
  EXPECT_EQ(b.slotLayer[0], 0);
  for (int s = 1; s < 4; ++s) EXPECT_NE(b.slotLayer[s], 4) << "snow, the least used, has no slot";
  EXPECT_NEAR(b.slots[0], 0.65f * 255, 1.0f);
  // Unpainted: all of the first layer, as a terrain without weights.
  EXPECT_EQ(b.colour[4], 0);
  EXPECT_EQ(b.colour[5], 255);
  EXPECT_EQ(b.slots[4], 255);
  // A flat layer has no texture: its detail is a ratio of one everywhere.
  for (std::uint8_t d : b.detail) EXPECT_EQ(d, 128);
}

TEST_F(Bake, MissingOrMismatchedWeightsShowTheFirstLayer) {
  for (const std::vector<float>& w : {std::vector<float>{}, std::vector<float>(7, 0.5f)}) {
    const TerrainBake b = BakeTerrain(w, 2, defs);
    EXPECT_EQ(b.colour[1], 255);
    EXPECT_EQ(b.colour[0], 0);
    EXPECT_EQ(b.slotLayer[0], 0);
    EXPECT_EQ(b.slotLayer[1], -1);
  }
}

}  // namespace
}  // namespace pradera::terrain_bake_test
