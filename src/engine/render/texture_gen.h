#pragma once
// The pixels of a generated texture. Noise wraps at the edges, so the texture tiles.
#include <cstdint>
#include <vector>

#include "engine/core/texture_def.h"

namespace pradera {

std::vector<std::uint8_t> GenerateTexture(const TextureDef& def);  // size * size RGBA
Color AverageColor(const std::vector<std::uint8_t>& rgba);

}  // namespace pradera
