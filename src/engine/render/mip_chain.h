#pragma once
// Smaller copies of a picture for minified drawing, made on the CPU: the GL driver's own
// mipmap generation draws with a shader the software rasteriser compiles first, which costs
// more at start than all the averaging here.
#include <cstdint>
#include <vector>

namespace pradera {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// Levels 1.. of a picture of `channels` bytes a pixel, each half the one before (rounded
// down, at least 1) down to 1x1; every pixel the rounded mean of the 2x2 it covers (the odd
// last row or column of a side is left out; a side of 1 pixel is read twice).
std::vector<MipLevel> MipChain(const std::uint8_t* pixels, int width, int height, int channels);

}  // namespace pradera
