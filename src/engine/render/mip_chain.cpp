/*
 * Builds the chain of ever smaller pictures by averaging 2x2 blocks, each level read from the one
 * before. A 5x3 picture gives 2x1 and then 1x1, while a 1x1 picture gives an empty chain.
 */
#include "engine/render/mip_chain.h"

#include <algorithm>

namespace pradera {

std::vector<MipLevel> MipChain(const std::uint8_t* pixels, int width, int height, int channels) {
  std::vector<MipLevel> levels;
  const std::uint8_t* src = pixels;
  int w = width, h = height;
  while (w > 1 || h > 1) {
    MipLevel next;
    next.width = std::max(1, w / 2), next.height = std::max(1, h / 2);
    next.pixels.resize(static_cast<std::size_t>(next.width) * next.height * channels);
    auto at = [&](int x, int y, int c) {
      return src[(static_cast<std::size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)) * channels + c];
    };
    std::uint8_t* out = next.pixels.data();
    for (int y = 0; y < next.height; ++y)
      for (int x = 0; x < next.width; ++x)
        for (int c = 0; c < channels; ++c) {
          // Adding 2 before dividing rounds to nearest: a sum of 6 gives 2, not 1.
          const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
          *out++ = static_cast<std::uint8_t>((sum + 2) / 4);
        }
    levels.push_back(std::move(next));
    // Moving a level when the vector grows keeps its pixel buffer, so src stays valid through the
    // next push_back.
    src = levels.back().pixels.data();
    w = levels.back().width, h = levels.back().height;
  }
  return levels;
}

}  // namespace pradera
