#pragma once
// The pixels of a generated texture. Noise wraps at the edges, so the texture tiles.
#include <cstdint>
#include <vector>

#include "engine/core/texture_def.h"

namespace pradera {

std::vector<std::uint8_t> GenerateTexture(const TextureDef& def);  // size * size RGBA
Color AverageColor(const std::vector<std::uint8_t>& rgba);
// A tangent-space normal map (RGBA, z up) from the brightness of a square tiling texture, as
// if brighter were higher; wraps at the edges like the texture.
std::vector<std::uint8_t> NormalMapFromBrightness(const std::vector<std::uint8_t>& rgba, int size, float strength = 2.0f);

}  // namespace pradera
