#include "engine/render/mip_chain.h"

#include <gtest/gtest.h>

namespace pradera::mip_chain_test {
namespace {

// Sizes of every level down to 1x1, for square, long and odd pictures.
TEST(MipChain, HalvesEachSideDownToOnePixel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {1, 1, {}},
      {4, 4, {{2, 2}, {1, 1}}},
      {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{2, 1}, {1, 1}}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(c.w) * c.h * 4, 7);
    const auto levels = MipChain(px.data(), c.w, c.h, 4);
    ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(levels[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i + 1;
      EXPECT_EQ(levels[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i + 1;
      EXPECT_EQ(levels[i].pixels.size(), static_cast<std::size_t>(levels[i].width) * levels[i].height * 4);
    }
  }
}

// Each pixel is the rounded mean of the 2x2 block it covers, channel by channel, and the
// next level averages the one before, not the picture.
TEST(MipChain, AveragesBlocksPerChannel) {
  // A 4x2 picture of one channel: blocks {0, 10, 20, 30} and {255, 255, 0, 1}.
  const std::uint8_t grey[] = {0, 10, 255, 255, 20, 30, 0, 1};
  const auto levels = MipChain(grey, 4, 2, 1);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].pixels, (std::vector<std::uint8_t>{15, 128}));
  EXPECT_EQ(levels[1].pixels, (std::vector<std::uint8_t>{72}));

  // Two channels stay apart: red goes black to white across the block, green stays.
  const std::uint8_t two[] = {0, 40, 255, 40, 0, 40, 255, 40};
  EXPECT_EQ(MipChain(two, 2, 2, 2)[0].pixels, (std::vector<std::uint8_t>{128, 40}));
}

}  // namespace
}  // namespace pradera::mip_chain_test
